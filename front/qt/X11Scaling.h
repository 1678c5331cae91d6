#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <memory>

class QWindow;

namespace pelorin {

// The scene enlarged by the X server rather than sent enlarged: a copy of
// the scene at its own scale lives in a pixmap of the server, only the
// changed pixels go up to it, and RENDER draws them onto the window at the
// zoom, each pixel a block. At 4x a frame is then a sixteenth of the bytes
// down the X connection, and the server scales faster than it receives.
class X11Scaler {
 public:
  // Null off X11, without RENDER, or on a server whose pixels this cannot
  // write; the window then sends its frames as Qt does.
  static std::unique_ptr<X11Scaler> open(QWindow& window, int width, int height);
  virtual ~X11Scaler() = default;

  // Whether the copy belongs to this very X window: a window Qt has made
  // anew (a change of its flags does that) needs a scaler of its own.
  virtual bool serves(const QWindow& window) const = 0;
  // Scene pixels, an RGB32 picture of the area, into the copy.
  virtual void put(const QImage& pixels, QPoint at) = 0;
  // The window's pixels in `region` from the copy, at the zoom, the copy's
  // top left at the window's pixel `origin`.
  virtual void show(const QRegion& region, int zoom, QPoint origin) = 0;
};

}  // namespace pelorin
