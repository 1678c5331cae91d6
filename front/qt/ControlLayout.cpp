/*
 * Places and scales the window's controls for a zoom and an origin. layOut stores both, sizes the
 * window, swaps the style that enlarges the controls' parts and lays out the view if there is one;
 * adopt prepares a new view once and lays it out with the stored values. The controls hold plain
 * pointers to the zoom style, which this object owns, so release has to take them off it before it
 * is replaced or destroyed.
 */
#include "front/qt/ControlLayout.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleFactory>
#include <array>

#include "toolkit/Layout.h"

namespace pelorin {

namespace {

// At zoom 2 with origin (0, 32), a rectangle at (10, 20) of 30 x 40 lands at (20, 72) with 60 x
// 80: the origin is in window pixels already and is not multiplied.
QRect geometryOf(const ControlRect& r, int zoom, QPoint origin) {
  return QRect(origin.x() + r.x * zoom, origin.y() + r.y * zoom, r.width * zoom, r.height * zoom);
}

class ZoomStyle final : public QProxyStyle {
 public:
  // A proxy style takes ownership of its base, so it gets a fresh one of the same name rather than
  // the application's own object.
  explicit ZoomStyle(int zoom)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), zoom_(zoom) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    // Zero and negative metrics pass unchanged, since a negative one may be a marker and not a
    // length.
    return size > 0 ? size * zoom_ : size;
  }

 private:
  int zoom_;
};

QFont zoomed(const QFont& font, int zoom) {
  QFont result = font;
  // A font sized in points answers -1 for its pixel size, so it is scaled in points: 9 pt at zoom
  // 2 becomes 18 pt.
  if (font.pixelSize() > 0) {
    result.setPixelSize(font.pixelSize() * zoom);
  } else {
    result.setPointSizeF(font.pointSizeF() * zoom);
  }
  return result;
}

void setBackground(QWidget& widget, QColor colour) {
  QPalette palette = widget.palette();
  palette.setColor(widget.backgroundRole(), colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

// The controls whose parts the zoom sizes.
std::array<QWidget*, 5> zoomedParts(CatchLogWidgets& view) {
  // The scroll bars are listed beside their list because a style set on a widget does not reach
  // its children.
  return {&view.check1, &view.command1, &view.list1, view.list1.verticalScrollBar(),
          view.list1.horizontalScrollBar()};
}

}  // namespace

ControlLayout::~ControlLayout() = default;

void ControlLayout::layOut(QWidget& window, QWidget& image1, CatchLogWidgets* view, int zoom,
                           QPoint origin) {
  zoom_ = zoom;
  origin_ = origin;
  window.setFixedSize(origin.x() + layout::kClientWidth * zoom,
                      origin.y() + layout::kClientHeight * zoom);
  image1.setGeometry(geometryOf(layout::kImage1, zoom, origin));
  // The controls leave the old style before it goes.
  release(view);
  // At 1x there is no style, and layOutView's setStyle(nullptr) keeps the controls on the
  // application's.
  zoomStyle_ = zoom == 1 ? nullptr : std::make_unique<ZoomStyle>(zoom);
  if (view) layOutView(*view);
}

void ControlLayout::adopt(CatchLogWidgets& view, bool soundTicked) {
  // Kept before the first scaling. Each layout scales from these; scaling the current font would
  // compound, 9 pt growing to 18 and then to 36 at a second layout at zoom 2.
  check1Font_ = view.check1.font();
  command1Font_ = view.command1.font();
  list1Font_ = view.list1.font();

  view.check1.hide();
  view.check1.setChecked(soundTicked);
  setBackground(view.check1, QColor(0, 192, 192));

  view.command1.hide();
  // A flat button leaves its own face undrawn in most styles, which lets the background colour
  // show.
  view.command1.setFlat(true);
  setBackground(view.command1, QColor(128, 128, 255));

  CatchListView& list = view.list1;
  list.hide();
  list.setModel(&view.items);
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A list box cuts a long line at its edge rather than scrolling sideways,
  // which would cost two of its few rows.
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.setTextElideMode(Qt::ElideNone);
  // A million rows are laid out as one height times the count, never row by row.
  list.setUniformItemSizes(true);
  layOutView(view);
}

void ControlLayout::release(CatchLogWidgets* view) {
  if (!view) return;
  for (QWidget* part : zoomedParts(*view)) part->setStyle(nullptr);
}

void ControlLayout::layOutView(CatchLogWidgets& view) {
  view.check1.setGeometry(geometryOf(layout::kCheck1, zoom_, origin_));
  view.command1.setGeometry(geometryOf(layout::kCommand1, zoom_, origin_));
  view.list1.setGeometry(geometryOf(layout::kList1, zoom_, origin_));
  for (QWidget* part : zoomedParts(view)) part->setStyle(zoomStyle_.get());
  view.check1.setFont(zoomed(check1Font_, zoom_));
  view.command1.setFont(zoomed(command1Font_, zoom_));
  view.list1.setFont(zoomed(list1Font_, zoom_));
}

}  // namespace pelorin
