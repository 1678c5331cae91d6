#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "front/qt/X11Scaling.h"
#include "toolkit/Frame.h"
#include "toolkit/PersistentImage.h"

class QPainter;

namespace pelorin {

// The window's frames: what the scene changed since the last one, composed
// with the line into the frame every front end shows, painted at the zoom
// straight into the window's backing store and sent to the screen as the
// program goes to sleep; at a zoom on X11 enlarged by the X server instead.
// Qt's own repaints (an expose, a control's frame) paint from the same frame.
class FramePipeline final : public QObject {
 public:
  // `controls` gives the window's pixels under its shown controls, which
  // Qt puts together with the frame.
  FramePipeline(QWidget& window, const PersistentImage& image, std::function<QRegion()> controls);
  ~FramePipeline() override;

  // The changes painting has made to the image since the last call.
  void takeImageChanges();
  void lineMoved(const LineEnds& before, const LineEnds& after);
  // The window repaints whole at a new zoom, or with the scene at another
  // place in it: `origin` is the window pixel of the scene's top left.
  void setZoom(int zoom, QPoint origin = {});
  // The line is drawn in the palette's text colour.
  void paletteChanged();

  // One frame of all the changes, on the way back to the event loop.
  void showChanges();
  // Paints the window's pixels in `region`, for its paint event.
  void paint(QPainter& painter, const QRegion& region);

  // seen runs for each frame of changes put out as the event loop goes to
  // sleep, with the frame's region in the window's pixels.
  void whenFrameShown(std::function<void(const QRegion&)> seen) { frameShown_ = std::move(seen); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void noteChanged(const PixelRect& changed);
  // Scene pixels to the window's, and the scene's whole area there.
  QRect inWindow(const QRect& scene) const;
  QRect sceneInWindow() const;
  // Brings the frame up to date with the image and the line.
  void compose();
  void paintScene(QPainter& painter, const QRegion& region, int zoom);
  // Leaves in `region` what it put out.
  bool paintStraightIntoStore(QRegion& region);
  // The X server's copy of the scene, brought up to date; null when the
  // frames cannot be scaled there.
  X11Scaler* scaler(QWindow& window);

  QWidget& window_;
  const PersistentImage& image_;
  std::function<QRegion()> controls_;
  std::function<void(const QRegion&)> frameShown_;
  int zoom_ = 1;
  QPoint origin_;
  LineEnds line_;
  std::uint32_t ink_ = Frame::kDefaultInk;
  Frame frame_;
  // The frame's own pixels, not a copy of them.
  QImage frameImage_;
  // Scene pixels the frame lacks.
  QRegion uncomposed_;
  // In the window's pixels: what the changes painted, and of that what
  // differs in the frame from what the screen was last given.
  QRegion unpainted_;
  QRegion changed_;
  // While the X server scales the frames, the backing store is left as it
  // was: these of the window's pixels are behind there, and are painted
  // anew before Qt shows them from it, at an expose.
  QRegion storeBehind_;
  // Scene pixels, line included, that the X server's copy lacks.
  QRegion scalerStale_;
  std::unique_ptr<X11Scaler> scaler_;
  WId scalerTriedFor_ = 0;
  QPointer<QWindow> watched_;
};

}  // namespace pelorin
