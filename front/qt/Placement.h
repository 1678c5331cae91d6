#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace pelorin::placement {

// Where the window and the album go, from plain rectangles in the desktop's
// coordinates: the screens, the frames, the place saved. Nothing here asks
// the window system.

struct Screen {
  QRect whole;
  // What windows may cover: the whole less the panels.
  QRect available;
};

// Whether all of `frame` lies on one screen, off its panels. A window split
// over two screens shows whole on neither.
bool wholeOnAScreen(const QRect& frame, const std::vector<Screen>& screens);

// The screen that holds the largest part of `frame` off its panels; none
// when it is on no screen at all.
std::optional<Screen> screenHolding(const QRect& frame, const std::vector<Screen>& screens);

// The first start's place of a frame of `frame` size: the bottom right
// corner of the primary screen's free area, where a toy sits out of the way.
QPoint firstPosition(const QSize& frame, const Screen& primary);

// Where a window whose frame is `frame` goes at the start: the saved place
// when all of it shows there on one screen; a place partly off its screen
// moved just far enough onto it (keptOnScreen); a place on no screen now (a
// monitor unplugged) the middle of the primary screen; nothing saved, the
// first place. None without a primary screen: the system places it then.
std::optional<QPoint> restoredPosition(const std::optional<QPoint>& saved, const QSize& frame,
                                       const std::vector<Screen>& screens,
                                       const std::optional<Screen>& primary);

// The screen a frame belongs to: the one holding its centre, else
// `fallback` (the one the window system says the window is on).
std::optional<Screen> screenOf(const QRect& frame, const std::vector<Screen>& screens,
                               const std::optional<Screen>& fallback);

// The frame's top left moved just far enough to bring it onto `room`, a
// screen's available area. The right and bottom edges come back first, so a
// window larger than the screen keeps its title bar on it.
QPoint keptOnScreen(const QRect& frame, const QRect& room);

// The place of a companion window (the album) of frame size `frame` beside
// the window whose frame is `window`, on `room`: at its right, its top
// level with the window's; else at its left; else at the side with more
// room, brought onto the room whole over the window. Moved up as far as it
// must to show whole.
QPoint besidePosition(const QRect& window, const QSize& frame, const QRect& room);

// The largest of the sizes, given from the largest zoom down to the
// smallest, that fits in `room`: its index, or the last one when none fits.
std::size_t largestFitting(const std::vector<QSize>& sizes, const QSize& room);

}  // namespace pelorin::placement
