#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace pelorin::placement {

// Where the window goes, from plain rectangles in the desktop's coordinates:
// the screens, the window's frame, the place saved. Nothing here asks the
// window system.

struct Screen {
  QRect whole;
  // What windows may cover: the whole less the panels.
  QRect available;
};

// At least this much of the window on some screen, or it is lost there.
inline constexpr int kVisibleCorner = 48;

// Whether enough of a window at `window` shows on one of the screens, off
// their panels, to take hold of it: a corner of kVisibleCorner square, or
// all of a smaller window.
bool showsEnough(const QRect& window, const std::vector<Screen>& screens);

// Where to put a window coming back: the saved place when enough of the
// window (its client area, `client`) would show there; else, for a window
// whose frame is `frame`, the middle of the primary screen. None when
// nothing was saved, or there is no screen: the system places it then.
std::optional<QPoint> restoredPosition(const std::optional<QPoint>& saved, const QSize& client,
                                       const QSize& frame, const std::vector<Screen>& screens,
                                       const std::optional<Screen>& primary);

// The screen a frame belongs to: the one holding its centre, else
// `fallback` (the one the window system says the window is on).
std::optional<Screen> screenOf(const QRect& frame, const std::vector<Screen>& screens,
                               const std::optional<Screen>& fallback);

// The frame's top left moved just far enough to bring it onto `room`, a
// screen's available area. The
// right and bottom edges come back first, so a window larger than the
// screen keeps its title bar on it.
QPoint keptOnScreen(const QRect& frame, const QRect& room);

}  // namespace pelorin::placement
