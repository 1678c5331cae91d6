#include "front/qt/PelorinWindow.h"

#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <exception>
#include <utility>

#include "front/common/PictureAssets.h"
#include "runtime/RuntimeError.h"

namespace pelorin {

namespace {

QRect geometryOf(const ControlRect& r) { return QRect(r.x, r.y, r.width, r.height); }

void setBackground(QWidget& widget, QColor colour) {
  QPalette palette = widget.palette();
  palette.setColor(widget.backgroundRole(), colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

QIcon strawHat() {
  QIcon icon;
  for (const int size : {16, 32}) {
    const QImage image = iconImage(size);
    if (image.isNull()) {
      throw RuntimeError(":/pictures/icon-" + std::to_string(size) + ".png",
                         "picture missing or damaged");
    }
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

PelorinWindow::PelorinWindow(const Runtime& runtime, const PictureSet& pictures,
                             std::function<void(const std::string&)> onFatal)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      image1_(this, [this] { deliver(&Form1::Image1_DblClick); }),
      check1Box_(QStringLiteral("sound"), this),
      command1Button_(this),
      list1View_(this, [this] { deliver(&Form1::List1_DblClick); }),
      form_(Toolkit{caption_, line_, list1_, command1_, check1_, sound_}, runtime, pictures),
      onFatal_(std::move(onFatal)) {
  setWindowTitle(QStringLiteral("Pelorin"));
  setFixedSize(kWidth, kHeight);
  // The persistent image covers the whole client area and starts out in the
  // window's green, so the window paints no background of its own; its
  // palette stays the system's, for the line and the controls.
  setAttribute(Qt::WA_OpaquePaintEvent);

  image1_.setGeometry(geometryOf(layout::kImage1));

  check1Box_.setGeometry(geometryOf(layout::kCheck1));
  check1Box_.setChecked(true);
  setBackground(check1Box_, QColor(0, 192, 192));
  check1Box_.hide();

  command1Button_.setGeometry(geometryOf(layout::kCommand1));
  command1Button_.setFlat(true);
  setBackground(command1Button_, QColor(128, 128, 255));
  command1Button_.hide();
  connect(&command1Button_, &QPushButton::clicked, this,
          [this] { deliver(&Form1::Command1_Click); });

  list1View_.setGeometry(geometryOf(layout::kList1));
  list1View_.setModel(&list1Items_);
  list1View_.setSelectionMode(QAbstractItemView::SingleSelection);
  list1View_.setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A list box cuts a long line at its edge rather than scrolling sideways,
  // which would cost two of its few rows.
  list1View_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list1View_.setTextElideMode(Qt::ElideNone);
  // A million rows are laid out as one height times the count, never row by row.
  list1View_.setUniformItemSizes(true);
  list1View_.hide();

  timer2_.setInterval(static_cast<int>(layout::kTimer2PeriodMs));
  timer2_.setTimerType(Qt::PreciseTimer);
  connect(&timer2_, &QTimer::timeout, this, [this] { deliver(&Form1::Timer2_Timer); });
}

void PelorinWindow::load() {
  setWindowIcon(strawHat());
  form_.Form_Load();
}

void PelorinWindow::start() {
  timer1_.start();
  timer2_.start();
}

void PelorinWindow::deliver(void (Form1::*handler)()) {
  timer1_.catchUp();
  handle(handler);
  timer1_.settle();
}

void PelorinWindow::handle(void (Form1::*handler)()) {
  if (failed_) return;
  try {
    (form_.*handler)();
  } catch (const std::exception& error) {
    failed_ = true;
    timer1_.stop();
    timer2_.stop();
    onFatal_(error.what());
    return;
  }
  list1Items_.commit();
  const PersistentImage::Rect changed = form_.image().takeChangedRect();
  if (!changed.empty()) update(QRect(changed.x, changed.y, changed.width, changed.height));
}

void PelorinWindow::paintEvent(QPaintEvent* event) {
  const PersistentImage& image = form_.image();
  // Only the part that changed is put together and sent to the screen.
  const QRect area = event->rect().intersected(QRect(0, 0, kWidth, kHeight));
  if (area.isEmpty()) return;
  QImage frame = QImage(reinterpret_cast<const uchar*>(image.data()), kWidth, kHeight, kWidth * 4,
                        QImage::Format_RGB32)
                     .copy(area);
  if (line_.visible()) {
    QPainter line(&frame);
    line.translate(-area.topLeft());
    // Through the pixel centres from the top edge of its first row, so it
    // covers whole pixels; it stops above row 152, which nothing ever paints.
    line.setClipRect(0, 0, kWidth, static_cast<int>(QtLine::kY2));
    line.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::SolidLine, Qt::FlatCap));
    line.drawLine(QPointF(line_.x1() + 0.5, line_.y1()),
                  QPointF(line_.x2() + 0.5, QtLine::kY2 + 0.5));
  }
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  if (ratio != 1.0) {
    // The scene and its line are scaled up whole, nearest neighbour, so each
    // pixel of the drawing stays a crisp block on a scaled display.
    frame = frame.scaled(static_cast<int>(std::lround(area.width() * ratio)),
                         static_cast<int>(std::lround(area.height() * ratio)),
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
    frame.setDevicePixelRatio(ratio);
  }
  painter.drawImage(QPointF(area.topLeft()), frame);
  // Queued, so it runs once this frame has gone out to the screen.
  if (firstPainted_) QTimer::singleShot(0, this, std::exchange(firstPainted_, nullptr));
}

void PelorinWindow::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void PelorinWindow::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) deliver(&Form1::Form_Click);
}

// The second press of a double-click is no click, and the window has no
// double-click of its own; Qt would otherwise treat it as a press.
void PelorinWindow::mouseDoubleClickEvent(QMouseEvent*) { pressed_ = false; }

}  // namespace pelorin
