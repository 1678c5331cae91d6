#include "front/qt/FramePipeline.h"

#include <QBackingStore>
#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <utility>

namespace pelorin {

namespace {

// Which way the frames go, for a test or a user who wonders:
// QT_LOGGING_RULES=pelorin.frames.debug=true.
Q_LOGGING_CATEGORY(lcFrames, "pelorin.frames", QtWarningMsg)

constexpr QRect kScene(0, 0, Frame::kWidth, Frame::kHeight);

}  // namespace

FramePipeline::FramePipeline(QWidget& window, const PersistentImage& image,
                             std::function<QRegion()> controls)
    : window_(window),
      image_(image),
      controls_(std::move(controls)),
      ink_(window.palette().color(QPalette::WindowText).rgb()),
      frameImage_(reinterpret_cast<const uchar*>(frame_.data()), Frame::kWidth, Frame::kHeight,
                  Frame::kWidth * 4, QImage::Format_RGB32) {
  frame_.compose(image_, line_, ink_);
}

FramePipeline::~FramePipeline() {
  if (watched_) watched_->removeEventFilter(this);
}

QRect FramePipeline::inWindow(const QRect& scene) const {
  return QRect(origin_ + scene.topLeft() * zoom_, scene.size() * zoom_);
}

QRect FramePipeline::sceneInWindow() const { return inWindow(kScene); }

void FramePipeline::noteChanged(const PixelRect& changed) {
  const QRect scene =
      QRect(changed.x, changed.y, changed.width, changed.height).intersected(kScene);
  if (scene.isEmpty()) return;
  uncomposed_ += scene;
  unpainted_ += inWindow(scene).intersected(window_.rect());
}

void FramePipeline::takeImageChanges() {
  for (const PersistentImage::Rect& changed : image_.takeChangedRects()) {
    noteChanged(PixelRect{changed.x, changed.y, changed.width, changed.height});
  }
}

void FramePipeline::lineMoved(const LineEnds& before, const LineEnds& after) {
  line_ = after;
  // The pixels it left and those it now covers.
  noteChanged(lineBounds(before));
  noteChanged(lineBounds(after));
}

void FramePipeline::setZoom(int zoom, QPoint origin) {
  zoom_ = zoom;
  origin_ = origin;
  // The window repaints whole, into a store of the new size.
  unpainted_ = QRegion();
  changed_ = QRegion();
  storeBehind_ = QRegion();
}

void FramePipeline::paletteChanged() {
  ink_ = window_.palette().color(QPalette::WindowText).rgb();
  uncomposed_ = kScene;
  scalerStale_ = kScene;
}

void FramePipeline::compose() {
  for (const QRect& area : std::exchange(uncomposed_, QRegion())) {
    const PixelRect changed = frame_.compose(
        image_, line_, ink_, PixelRect{area.x(), area.y(), area.width(), area.height()});
    if (changed.width == 0) continue;
    const QRect scene(changed.x, changed.y, changed.width, changed.height);
    changed_ += inWindow(scene).intersected(window_.rect());
    scalerStale_ += scene;
  }
}

void FramePipeline::showChanges() {
  // A tick that falls due as the paint begins runs first and adds to the
  // region; its part comes out in a second round.
  for (int round = 0; round < 2 && !unpainted_.isEmpty(); ++round) {
    QRegion region = std::exchange(unpainted_, QRegion());
    if (!window_.isVisible()) continue;
    if (!paintStraightIntoStore(region)) {
      window_.repaint(region);
      changed_ -= region;
    }
    if (frameShown_ && !region.isEmpty()) frameShown_(region);
  }
}

void FramePipeline::paint(QPainter& painter, const QRegion& region) {
  paintScene(painter, region, zoom_);
}

void FramePipeline::paintScene(QPainter& painter, const QRegion& region, int z) {
  compose();
  // Each scene pixel a crisp block at every zoom and on a scaled display.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect scene = sceneInWindow();
  for (const QRect& asked : region) {
    // Above the scene is the caption's strip, which paints itself.
    const QRect wanted = asked.intersected(scene);
    if (wanted.isEmpty()) continue;
    // The scene pixels under the rectangle, whole.
    const QRect inScene = wanted.translated(-origin_);
    const QRect area = QRect(QPoint(inScene.left() / z, inScene.top() / z),
                             QPoint(inScene.right() / z, inScene.bottom() / z))
                           .intersected(kScene);
    if (area.isEmpty()) continue;
    // Clipped to one rectangle Qt copies the pixels itself; under the clip
    // of a region of several it hands a tall copy to its thread pool, and
    // waits for it.
    painter.setClipRect(wanted);
    painter.drawImage(inWindow(area), frameImage_, area);
  }
}

bool FramePipeline::paintStraightIntoStore(QRegion& region) {
  QBackingStore* store = window_.backingStore();
  QWindow* window = window_.windowHandle();
  if (!store || !window || !window->isExposed() || store->size() != window_.size()) return false;
  // A shown control over the changes is for Qt to put together with them.
  if (controls_ && region.intersects(controls_())) return false;
  compose();
  // At 1x the pixels sent are the frame's own either way, and the copy
  // measured no cheaper there.
  if (X11Scaler* server = zoom_ > 1 ? scaler(*window) : nullptr) {
    // Only the pixels that changed go, at sixteen times their number at 4x:
    // a blank ticker step, or the part of the line that stayed, costs the
    // server nothing. The store stays behind until Qt shows from it:
    // painting it at the zoom cost as much again as the server's scaling.
    region = std::exchange(changed_, QRegion());
    if (!region.isEmpty()) server->show(region, zoom_, origin_);
    storeBehind_ += region;
    return true;
  }
  changed_ -= region;
  store->beginPaint(region);
  {
    QPainter painter(store->paintDevice());
    paintScene(painter, region, zoom_);
  }
  store->endPaint();
  store->flush(region, window);
  return true;
}

X11Scaler* FramePipeline::scaler(QWindow& window) {
  if (scaler_ && !scaler_->serves(window)) scaler_.reset();
  if (!scaler_) {
    // A server that cannot scale says so once; a new window asks again.
    if (scalerTriedFor_ == window.winId()) return nullptr;
    scalerTriedFor_ = window.winId();
    scaler_ = X11Scaler::open(window, Frame::kWidth, Frame::kHeight);
    qCDebug(lcFrames) << (scaler_ ? "frames scaled by the X server" : "frames sent as painted");
    if (!scaler_) return nullptr;
    scalerStale_ = kScene;
    if (watched_ != &window) {
      if (watched_) watched_->removeEventFilter(this);
      watched_ = &window;
      window.installEventFilter(this);
    }
  }
  for (const QRect& area : std::exchange(scalerStale_, QRegion())) {
    const QRect inside = area.intersected(kScene);
    if (!inside.isEmpty()) scaler_->put(frameImage_.copy(inside), inside.topLeft());
  }
  return scaler_.get();
}

bool FramePipeline::eventFilter(QObject* watched, QEvent* event) {
  // What Qt shows at an expose comes from the store; the parts of it left
  // behind are painted first, the controls over them put together by Qt.
  if (watched == watched_ && event->type() == QEvent::Expose && !storeBehind_.isEmpty()) {
    window_.update(std::exchange(storeBehind_, QRegion()));
  }
  return false;
}

}  // namespace pelorin
