#include "front/qt/Placement.h"

#include <algorithm>

namespace pelorin::placement {

bool showsEnough(const QRect& window, const std::vector<Screen>& screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const Screen& screen) {
    const QRect shown = window.intersected(screen.available);
    return shown.width() >= std::min(kVisibleCorner, window.width()) &&
           shown.height() >= std::min(kVisibleCorner, window.height());
  });
}

std::optional<QPoint> restoredPosition(const std::optional<QPoint>& saved, const QSize& client,
                                       const QSize& frame, const std::vector<Screen>& screens,
                                       const std::optional<Screen>& primary) {
  if (!saved) return std::nullopt;
  if (showsEnough(QRect(*saved, client), screens)) return saved;
  if (!primary) return std::nullopt;
  QRect place(QPoint(), frame);
  place.moveCenter(primary->available.center());
  return place.topLeft();
}

std::optional<Screen> screenOf(const QRect& frame, const std::vector<Screen>& screens,
                               const std::optional<Screen>& fallback) {
  for (const Screen& screen : screens) {
    if (screen.whole.contains(frame.center())) return screen;
  }
  return fallback;
}

QPoint keptOnScreen(const QRect& frame, const QRect& room) {
  QPoint at = frame.topLeft();
  if (frame.right() > room.right()) at.rx() -= frame.right() - room.right();
  if (frame.bottom() > room.bottom()) at.ry() -= frame.bottom() - room.bottom();
  at.rx() = std::max(at.x(), room.left());
  at.ry() = std::max(at.y(), room.top());
  return at;
}

}  // namespace pelorin::placement
