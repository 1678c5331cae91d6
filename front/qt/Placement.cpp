/*
 * Works out window positions by rectangle arithmetic and keeps no state, so a result depends on
 * the arguments alone. restoredPosition tries the saved place, then the screen showing most of it,
 * then the primary screen. The positions it computes, like those of firstPosition and
 * besidePosition, end in keptOnScreen, which does the clamping.
 */
#include "front/qt/Placement.h"

#include <algorithm>

namespace pelorin::placement {

namespace {

qint64 area(const QRect& rect) {
  // Widened before multiplying, so a large rectangle cannot overflow int.
  return rect.isEmpty() ? 0 : static_cast<qint64>(rect.width()) * rect.height();
}

}  // namespace

bool wholeOnAScreen(const QRect& frame, const std::vector<Screen>& screens) {
  return std::any_of(screens.begin(), screens.end(),
                     [&](const Screen& screen) { return screen.available.contains(frame); });
}

std::optional<Screen> screenHolding(const QRect& frame, const std::vector<Screen>& screens) {
  std::optional<Screen> best;
  qint64 most = 0;
  for (const Screen& screen : screens) {
    const qint64 shown = area(frame.intersected(screen.available));
    // Strictly greater: a tie keeps the earlier screen, and a frame over no free area leaves best
    // empty.
    if (shown > most) {
      most = shown;
      best = screen;
    }
  }
  return best;
}

QPoint firstPosition(const QSize& frame, const Screen& primary) {
  // QRect's right and bottom are the last pixels inside: with a right edge of 1919, a frame 200
  // wide starts at 1720.
  return keptOnScreen(
      QRect(primary.available.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1), frame),
      primary.available);
}

std::optional<QPoint> restoredPosition(const std::optional<QPoint>& saved, const QSize& frame,
                                       const std::vector<Screen>& screens,
                                       const std::optional<Screen>& primary) {
  if (!saved) {
    if (!primary) return std::nullopt;
    return firstPosition(frame, *primary);
  }
  const QRect place(*saved, frame);
  if (wholeOnAScreen(place, screens)) return saved;
  if (const std::optional<Screen> holding = screenHolding(place, screens)) {
    return keptOnScreen(place, holding->available);
  }
  if (!primary) return std::nullopt;
  QRect middle(QPoint(), frame);
  middle.moveCenter(primary->available.center());
  return keptOnScreen(middle, primary->available);
}

std::optional<Screen> screenOf(const QRect& frame, const std::vector<Screen>& screens,
                               const std::optional<Screen>& fallback) {
  for (const Screen& screen : screens) {
    // The whole screen counts here, so a centre under a panel still finds its screen.
    if (screen.whole.contains(frame.center())) return screen;
  }
  return fallback;
}

QPoint keptOnScreen(const QRect& frame, const QRect& room) {
  QPoint at = frame.topLeft();
  if (frame.right() > room.right()) at.rx() -= frame.right() - room.right();
  if (frame.bottom() > room.bottom()) at.ry() -= frame.bottom() - room.bottom();
  // Last, so left and top win: in a room from 0 to 99, a frame from 0 to 149 goes to -50, then
  // back to 0.
  at.rx() = std::max(at.x(), room.left());
  at.ry() = std::max(at.y(), room.top());
  return at;
}

QPoint besidePosition(const QRect& window, const QSize& frame, const QRect& room) {
  const int right = window.right() + 1;
  const int left = window.left() - frame.width();
  int x = right;
  if (right + frame.width() - 1 > room.right()) {
    // Neither side has the room: the side with more of it, brought back
    // onto the screen over the window.
    const bool leftFits = left >= room.left();
    // On a tie x stays at the right.
    const bool leftRoomier = window.left() - room.left() > room.right() - window.right();
    if (leftFits || leftRoomier) x = left;
  }
  return keptOnScreen(QRect(QPoint(x, window.top()), frame), room);
}

std::size_t largestFitting(const std::vector<QSize>& sizes, const QSize& room) {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].width() <= room.width() && sizes[i].height() <= room.height()) return i;
  }
  // An empty list gives 0 too, which is no valid index into it.
  return sizes.empty() ? 0 : sizes.size() - 1;
}

}  // namespace pelorin::placement
