#include "front/qt/CaptionStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

#include "front/qt/Fonts.h"

namespace pelorin {

namespace {

// The scene's green frame, darker: the strip reads as the window's own top.
const QColor kStripColour(0, 96, 0);
const QColor kTextColour(255, 255, 255);
// In the scene's pixels.
constexpr int kTextPixels = 12;

}  // namespace

CaptionStrip::CaptionStrip(QWidget& window) : QWidget(&window), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::SizeAllCursor);
  setZoom(1);
}

void CaptionStrip::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  setAccessibleName(caption_);
  update();
}

void CaptionStrip::setZoom(int zoom) {
  zoom_ = zoom;
  setFont(japaneseFont(kTextPixels * zoom_));
  update();
}

QRect CaptionStrip::closeBox() const {
  const int side = kRows * zoom_;
  return QRect(width() - side, 0, side, side);
}

QRect CaptionStrip::textArea() const {
  // Centred on the whole strip, clear of the close box on either side.
  const int margin = closeBox().width();
  return rect().adjusted(margin, 0, -margin, 0);
}

void CaptionStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kStripColour);
  painter.setPen(kTextColour);
  painter.setFont(font());
  painter.drawText(textArea(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
  // The close box's cross, in whole scene pixels.
  const QRect box = closeBox();
  const int z = zoom_;
  const int arm = 4;
  const QPoint middle(box.left() + box.width() / 2, box.top() + box.height() / 2);
  for (int i = -arm; i < arm; ++i) {
    painter.fillRect(middle.x() + i * z, middle.y() + i * z, z, z, kTextColour);
    painter.fillRect(middle.x() + i * z, middle.y() - (i + 1) * z, z, z, kTextColour);
  }
}

void CaptionStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  if (closeBox().contains(event->position().toPoint())) {
    closePressed_ = true;
    return;
  }
  // The press's place on the screen comes from the X server; where Qt has
  // lost the window's (see x11ClientOrigin), it learns it again first, or the
  // window manager's move would start from the wrong point and throw the
  // window off the screen.
  const QPoint shift =
      (event->globalPosition() - event->position()).toPoint() - mapToGlobal(QPoint());
  if (!shift.isNull()) window_.move(window_.pos() + shift);
  QWindow* window = window_.windowHandle();
  movedByHand_ = !window || !window->startSystemMove();
  if (movedByHand_) drag_ = {event->globalPosition().toPoint(), window_.pos()};
}

void CaptionStrip::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_) return;
  window_.move(drag_->second + event->globalPosition().toPoint() - drag_->first);
}

void CaptionStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  drag_.reset();
  if (std::exchange(closePressed_, false) && closeBox().contains(event->position().toPoint())) {
    window_.close();
  }
}

}  // namespace pelorin
