#pragma once

#include <QPoint>
#include <optional>

class QWindow;

namespace pelorin {

// Where the X server has the window's client area on the screen, asked of
// the server itself. Qt keeps its own idea of it from the window manager's
// notices, and a window made anew (a change of its flags does that) may be
// told a place relative to the frame the manager puts round it as if it were
// one on the screen: Qt then believes the window at the screen's corner,
// saves that place and starts a window manager's move from a wrong point.
// None off X11 or before the window exists.
std::optional<QPoint> x11ClientOrigin(const QWindow& window);

}  // namespace pelorin
