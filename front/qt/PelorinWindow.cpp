#include "front/qt/PelorinWindow.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QApplication>
#include <QBackingStore>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "front/qt/AboutDialog.h"
#include "front/qt/AlbumWindow.h"
#include "front/qt/IconImage.h"
#include "runtime/RuntimeError.h"

namespace pelorin {

namespace {

// Which way the frames go, for a test or a user who wonders:
// QT_LOGGING_RULES=pelorin.frames.debug=true.
Q_LOGGING_CATEGORY(lcFrames, "pelorin.frames", QtWarningMsg)

QRect geometryOf(const ControlRect& r, int zoom) {
  return QRect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom);
}

// How long a moved window has to stay put before its place is saved: a drag
// moves it many times a second.
constexpr int kPositionSaveDelayMs = 500;
// At least this much of the window on some screen, or it is lost there.
constexpr int kVisibleCorner = 48;

// The controls' parts (the check box's box, the list's scroll bar, frames and
// margins) at the zoom, drawn by the style at that size rather than enlarged
// as a picture.
class ZoomStyle final : public QProxyStyle {
 public:
  explicit ZoomStyle(int zoom)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), zoom_(zoom) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    return size > 0 ? size * zoom_ : size;
  }

 private:
  int zoom_;
};

QFont zoomed(const QFont& font, int zoom) {
  QFont result = font;
  if (font.pixelSize() > 0) {
    result.setPixelSize(font.pixelSize() * zoom);
  } else {
    result.setPointSizeF(font.pointSizeF() * zoom);
  }
  return result;
}

bool showsEnough(const QRect& window) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = window.intersected(screen->availableGeometry());
    if (shown.width() >= std::min(kVisibleCorner, window.width()) &&
        shown.height() >= std::min(kVisibleCorner, window.height())) {
      return true;
    }
  }
  return false;
}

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
                             std::function<void(const std::string&)> onFatal,
                             WindowSettings settings)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      image1_(this, [this] { deliver(&Form1::Image1_DblClick); }),
      pictures_(pictures),
      form_(Toolkit{caption_, line_, list1_, command1_, check1_, sound_}, runtime, pictures),
      onFatal_(std::move(onFatal)),
      settings_(std::move(settings)) {
  setWindowTitle(QStringLiteral("Pelorin"));
  // The persistent image covers the whole client area and starts out in the
  // window's green, so the window paints no background of its own; its
  // palette stays the system's, for the line and the controls.
  setAttribute(Qt::WA_OpaquePaintEvent);

  timer2_.setInterval(static_cast<int>(layout::kTimer2PeriodMs));
  timer2_.setTimerType(Qt::PreciseTimer);
  connect(&timer2_, &QTimer::timeout, this, [this] { deliver(&Form1::Timer2_Timer); });

  // The changes of every event handled since the program woke go out in one
  // frame, painted before it sleeps again: an update() would post an event,
  // and the posting wakes the event loop once more.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { showChanges(); });

  positionSaver_.setSingleShot(true);
  positionSaver_.setInterval(kPositionSaveDelayMs);
  connect(&positionSaver_, &QTimer::timeout, this, [this] { savePlacement(); });
  layOutControls();
}

PelorinWindow::~PelorinWindow() {
  // The controls go before the style that sizes their parts.
  setControlStyle(nullptr);
}

std::unique_ptr<CatchLogWidgets> PelorinWindow::makeView() {
  auto view = std::make_unique<CatchLogWidgets>(this, [this] { deliver(&Form1::List1_DblClick); });
  check1Font_ = view->check1.font();
  command1Font_ = view->command1.font();
  list1Font_ = view->list1.font();

  view->check1.hide();
  view->check1.setChecked(check1_.ticked());
  setBackground(view->check1, QColor(0, 192, 192));
  connect(&view->check1, &QCheckBox::toggled, this,
          [this](bool ticked) { setSoundTicked(ticked); });

  view->command1.hide();
  view->command1.setFlat(true);
  setBackground(view->command1, QColor(128, 128, 255));
  connect(&view->command1, &QPushButton::clicked, this,
          [this] { deliver(&Form1::Command1_Click); });

  CatchListView& list = view->list1;
  list.hide();
  list.setModel(&view->items);
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A list box cuts a long line at its edge rather than scrolling sideways,
  // which would cost two of its few rows.
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.setTextElideMode(Qt::ElideNone);
  // A million rows are laid out as one height times the count, never row by row.
  list.setUniformItemSizes(true);
  layOutView(*view);
  return view;
}

void PelorinWindow::layOutView(CatchLogWidgets& view) {
  view.check1.setGeometry(geometryOf(layout::kCheck1, zoom_));
  view.command1.setGeometry(geometryOf(layout::kCommand1, zoom_));
  view.list1.setGeometry(geometryOf(layout::kList1, zoom_));
  const std::array<QWidget*, 5> controls = {&view.check1, &view.command1, &view.list1,
                                            view.list1.verticalScrollBar(),
                                            view.list1.horizontalScrollBar()};
  for (QWidget* control : controls) control->setStyle(zoomStyle_.get());
  view.check1.setFont(zoomed(check1Font_, zoom_));
  view.command1.setFont(zoomed(command1Font_, zoom_));
  view.list1.setFont(zoomed(list1Font_, zoom_));
}

void PelorinWindow::setSoundTicked(bool ticked) {
  check1_.setTicked(ticked);
  if (CatchLogWidgets* view = view_.existing()) view->check1.setChecked(ticked);
  if (menu_) actions_.sound->setChecked(ticked);
}

void PelorinWindow::setControlStyle(QStyle* style) {
  CatchLogWidgets* view = view_.existing();
  if (!view) return;
  const std::array<QWidget*, 5> controls = {&view->check1, &view->command1, &view->list1,
                                            view->list1.verticalScrollBar(),
                                            view->list1.horizontalScrollBar()};
  for (QWidget* control : controls) control->setStyle(style);
}

QRect PelorinWindow::scaled(const QRect& scene) const {
  return QRect(scene.x() * zoom_, scene.y() * zoom_, scene.width() * zoom_, scene.height() * zoom_);
}

void PelorinWindow::noteChanged(const QRect& scene) {
  unpainted_ += scaled(scene).intersected(rect());
  scalerStale_ += scene;
}

void PelorinWindow::noteLineChanged(const QRect& scene) {
  lineStale_ = true;
  noteChanged(scene);
}

void PelorinWindow::showChanges() {
  // A tick that falls due as the paint begins runs first and adds to the
  // region; its part comes out in a second round.
  for (int round = 0; round < 2 && !unpainted_.isEmpty(); ++round) {
    const QRegion region = std::exchange(unpainted_, QRegion());
    if (!isVisible()) continue;
    if (!paintStraightIntoStore(region)) repaint(region);
    if (frameShown_) frameShown_(region);
  }
}

void PelorinWindow::layOutControls() {
  setFixedSize(kWidth * zoom_, kHeight * zoom_);
  image1_.setGeometry(geometryOf(layout::kImage1, zoom_));
  // The controls leave the old style before it goes.
  setControlStyle(nullptr);
  zoomStyle_ = zoom_ == 1 ? nullptr : std::make_unique<ZoomStyle>(zoom_);
  if (CatchLogWidgets* view = view_.existing()) layOutView(*view);
}

void PelorinWindow::setZoom(int zoom) {
  zoom = std::clamp(zoom, WindowPlacement::kMinZoom, WindowPlacement::kMaxZoom);
  if (menu_) actions_.zoom.at(static_cast<std::size_t>(zoom - 1))->setChecked(true);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  layOutControls();
  keepOnScreen();
  unpainted_ = QRegion();
  update();
  if (album_) album_->setZoom(zoom_);
  savePlacement();
}

void PelorinWindow::keepOnScreen() {
  if (!isVisible()) return;
  const QRect frame = frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  QPoint at = frame.topLeft();
  // The right and bottom edges come back first, so a window larger than
  // the screen keeps its title bar on it.
  if (frame.right() > room.right()) at.rx() -= frame.right() - room.right();
  if (frame.bottom() > room.bottom()) at.ry() -= frame.bottom() - room.bottom();
  at.rx() = std::max(at.x(), room.left());
  at.ry() = std::max(at.y(), room.top());
  if (at != frame.topLeft()) move(at);
}

bool PelorinWindow::platformKeepsOnTop() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void PelorinWindow::setAlwaysOnTop(bool onTop) {
  if (menu_) actions_.alwaysOnTop->setChecked(onTop && platformKeepsOnTop());
  if (!platformKeepsOnTop() || onTop == alwaysOnTop_) return;
  alwaysOnTop_ = onTop;
  const bool shown = isVisible();
  const QPoint at = pos();
  // Changing a window's flags may take it off the screen; it comes back
  // where it was.
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) {
    move(at);
    show();
  }
  if (!restoring_) {
    placement_.alwaysOnTop = onTop;
    savePlacement();
  }
}

void PelorinWindow::restorePlacement() {
  restoring_ = true;
  placement_ = settings_.read();
  setZoom(placement_.zoom);
  setAlwaysOnTop(placement_.alwaysOnTop);
  if (placement_.position) {
    if (showsEnough(QRect(*placement_.position, size()))) {
      move(*placement_.position);
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
      QRect place(QPoint(), frameGeometry().size());
      place.moveCenter(primary->availableGeometry().center());
      move(place.topLeft());
    }
  }
  restoring_ = false;
}

void PelorinWindow::savePlacement() {
  if (restoring_) return;
  positionSaver_.stop();
  placement_.zoom = zoom_;
  if (platformKeepsOnTop()) placement_.alwaysOnTop = alwaysOnTop_;
  if (isVisible() || placement_.position) placement_.position = pos();
  settings_.write(placement_);
}

void PelorinWindow::savePlacementNow() {
  if (positionSaver_.isActive()) savePlacement();
}

PelorinWindow::MenuActions& PelorinWindow::menuActions() {
  menu();
  return actions_;
}

QMenu& PelorinWindow::menu() {
  if (menu_) return *menu_;
  menu_ = new QMenu(this);
  // A click outside the open menu only closes it; it is no click on the scene.
  menu_->setAttribute(Qt::WA_NoMouseReplay);
  menu_->setToolTipsVisible(true);

  QMenu* zoomMenu = menu_->addMenu(QStringLiteral("Zoom"));
  auto* zooms = new QActionGroup(zoomMenu);
  for (int zoom = WindowPlacement::kMinZoom; zoom <= WindowPlacement::kMaxZoom; ++zoom) {
    QAction* action = zoomMenu->addAction(QStringLiteral("%1x").arg(zoom));
    action->setCheckable(true);
    action->setChecked(zoom == zoom_);
    zooms->addAction(action);
    connect(action, &QAction::triggered, this, [this, zoom] { setZoom(zoom); });
    actions_.zoom.at(static_cast<std::size_t>(zoom - 1)) = action;
  }

  actions_.alwaysOnTop = menu_->addAction(QStringLiteral("Always on top"));
  actions_.alwaysOnTop->setCheckable(true);
  if (platformKeepsOnTop()) {
    actions_.alwaysOnTop->setChecked(alwaysOnTop_);
    connect(actions_.alwaysOnTop, &QAction::triggered, this,
            [this](bool checked) { setAlwaysOnTop(checked); });
  } else {
    actions_.alwaysOnTop->setEnabled(false);
    actions_.alwaysOnTop->setToolTip(
        QStringLiteral("On a Wayland connection a window cannot keep itself above the others. "
                       "Start Pelorin with -platform xcb to have it."));
  }

  // The very setting of the check box in the catch log view: either changes both.
  actions_.sound = menu_->addAction(QStringLiteral("Sound"));
  actions_.sound->setCheckable(true);
  actions_.sound->setChecked(check1_.ticked());
  connect(actions_.sound, &QAction::toggled, this, [this](bool ticked) { setSoundTicked(ticked); });

  connect(menu_->addAction(QStringLiteral("Catch log")), &QAction::triggered, this,
          [this] { deliver(&Form1::Image1_DblClick); });
  connect(menu_->addAction(QStringLiteral("Album...")), &QAction::triggered, this,
          [this] { showAlbum(); });
  connect(menu_->addAction(QStringLiteral("About Pelorin...")), &QAction::triggered, this,
          [this] { showAbout(); });
  menu_->addSeparator();
  connect(menu_->addAction(QStringLiteral("Quit")), &QAction::triggered, this, [this] { close(); });
  return *menu_;
}

void PelorinWindow::openMenu(const QPoint& globalPosition) {
  QMenu& shown = menu();
  if (shown.isVisible()) return;
  shown.popup(globalPosition);
}

AlbumWindow& PelorinWindow::album() {
  if (!album_) {
    album_ = new AlbumWindow(this, pictures_.fishCardSheet, form_.folder().catchLog());
    album_->setWindowIcon(windowIcon());
    album_->setZoom(zoom_);
  }
  return *album_;
}

void PelorinWindow::showAlbum() {
  AlbumWindow& shown = album();
  shown.show();
  shown.raise();
  shown.activateWindow();
}

AboutDialog& PelorinWindow::about() {
  if (!about_) about_ = new AboutDialog(this, form_.folder(), settings_.file());
  return *about_;
}

void PelorinWindow::showAbout() {
  AboutDialog& shown = about();
  shown.show();
  shown.raise();
  shown.activateWindow();
}

void PelorinWindow::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  openMenu(event->globalPos());
}

void PelorinWindow::keyPressEvent(QKeyEvent* event) {
  const bool menuKey = event->key() == Qt::Key_Menu ||
                       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (!menuKey) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  openMenu(mapToGlobal(QPoint(width() / 4, height() / 4)));
}

void PelorinWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!restoring_ && isVisible() && settings_.remembers()) positionSaver_.start();
}

void PelorinWindow::closeEvent(QCloseEvent* event) {
  savePlacementNow();
  if (album_) album_->close();
  if (about_) about_->close();
  if (menu_) menu_->close();
  QWidget::closeEvent(event);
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
  const AnglerPhase shownBefore = form_.anglerState().shownState;
  try {
    (form_.*handler)();
  } catch (const std::exception& error) {
    failed_ = true;
    timer1_.stop();
    timer2_.stop();
    onFatal_(error.what());
    return;
  }
  if (CatchLogWidgets* view = view_.existing()) view->items.commit();
  for (const PersistentImage::Rect& changed : form_.image().takeChangedRects()) {
    noteChanged(QRect(changed.x, changed.y, changed.width, changed.height));
  }
  // The Caught step has just appended the catch; an open album shows it.
  const bool landed =
      shownBefore != AnglerPhase::Caught && form_.anglerState().shownState == AnglerPhase::Caught;
  if (landed && album_ && album_->isVisible()) album_->refresh();
}

const QImage& PelorinWindow::lineImage() {
  if (!lineStale_) return lineImage_;
  lineStale_ = false;
  lineImage_ = QImage();
  if (!line_.visible()) return lineImage_;
  // The line alone over transparent pixels, in the scene's pixels, drawn as
  // it would be over the scene itself; each frame lays the part it needs
  // over the scene.
  lineBox_ = line_.bounds().intersected(QRect(0, 0, kWidth, kHeight));
  lineImage_ = QImage(lineBox_.size(), QImage::Format_ARGB32_Premultiplied);
  lineImage_.fill(Qt::transparent);
  QPainter painter(&lineImage_);
  painter.translate(-lineBox_.topLeft());
  // Through the pixel centres from the top edge of its first row, so it
  // covers whole pixels; it stops above row 152, which nothing ever paints.
  painter.setClipRect(0, 0, kWidth, static_cast<int>(QtLine::kY2));
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(line_.x1() + 0.5, line_.y1()),
                   QPointF(line_.x2() + 0.5, QtLine::kY2 + 0.5));
  return lineImage_;
}

void PelorinWindow::paintScene(QPainter& painter, const QRegion& region, int z) {
  const PersistentImage& image = form_.image();
  // The persistent image's own pixels, not a copy of them.
  const QImage scene(reinterpret_cast<const uchar*>(image.data()), kWidth, kHeight, kWidth * 4,
                     QImage::Format_RGB32);
  const QImage& line = lineImage();
  // Each scene pixel a crisp block at every zoom and on a scaled display.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (const QRect& wanted : region) {
    // The scene pixels under the rectangle, whole.
    const QRect area = QRect(QPoint(wanted.left() / z, wanted.top() / z),
                             QPoint(wanted.right() / z, wanted.bottom() / z))
                           .intersected(scene.rect());
    if (area.isEmpty()) continue;
    // Clipped to one rectangle Qt copies the pixels itself; under the clip
    // of a region of several it hands a tall copy to its thread pool, and
    // waits for it.
    painter.setClipRect(wanted);
    painter.drawImage(QRect(area.topLeft() * z, area.size() * z), scene, area);
    const QRect under = area.intersected(lineBox_);
    if (!line.isNull() && !under.isEmpty()) {
      painter.drawImage(QRect(under.topLeft() * z, under.size() * z), line,
                        under.translated(-lineBox_.topLeft()));
    }
  }
}

bool PelorinWindow::paintStraightIntoStore(const QRegion& region) {
  QBackingStore* store = backingStore();
  QWindow* window = windowHandle();
  if (!store || !window || !window->isExposed() || store->size() != size()) return false;
  // A shown control over the changes is for Qt to put together with them.
  if (CatchLogWidgets* view = view_.existing()) {
    for (const QWidget* control :
         {static_cast<QWidget*>(&view->check1), static_cast<QWidget*>(&view->command1),
          static_cast<QWidget*>(&view->list1)}) {
      if (control->isVisible() && region.intersects(control->geometry())) return false;
    }
  }
  // At 1x the pixels sent are the frame's own either way, and the copy
  // measured no cheaper there.
  X11Scaler* server = zoom_ > 1 ? scaler(*window) : nullptr;
  store->beginPaint(region);
  {
    QPainter painter(store->paintDevice());
    paintScene(painter, region, zoom_);
  }
  store->endPaint();
  // The store is kept as the screen is, for Qt's own repaints and exposes;
  // only the sending differs.
  if (server) {
    server->show(region, zoom_);
  } else {
    store->flush(region, window);
  }
  return true;
}

X11Scaler* PelorinWindow::scaler(QWindow& window) {
  if (scaler_ && !scaler_->serves(window)) scaler_.reset();
  if (!scaler_) {
    // A server that cannot scale says so once; a new window asks again.
    if (scalerTriedFor_ == window.winId()) return nullptr;
    scalerTriedFor_ = window.winId();
    scaler_ = X11Scaler::open(window, kWidth, kHeight);
    qCDebug(lcFrames) << (scaler_ ? "frames scaled by the X server" : "frames sent as painted");
    if (!scaler_) return nullptr;
    scalerStale_ = QRegion(0, 0, kWidth, kHeight);
  }
  for (const QRect& area : std::exchange(scalerStale_, QRegion())) {
    const QRect inside = area.intersected(QRect(0, 0, kWidth, kHeight));
    if (inside.isEmpty()) continue;
    QImage pixels(inside.size(), QImage::Format_RGB32);
    QPainter painter(&pixels);
    painter.translate(-inside.topLeft());
    paintScene(painter, QRegion(inside), 1);
    painter.end();
    scaler_->put(pixels, inside.topLeft());
  }
  return scaler_.get();
}

void PelorinWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  paintScene(painter, event->region(), zoom_);
  // Queued, so it runs once this frame has gone out to the screen.
  if (firstPainted_) QTimer::singleShot(0, this, std::exchange(firstPainted_, nullptr));
}

void PelorinWindow::changeEvent(QEvent* event) {
  // The line is drawn in the palette's text colour.
  if (event->type() == QEvent::PaletteChange) {
    lineStale_ = true;
    scalerStale_ = QRegion(0, 0, kWidth, kHeight);
  }
  QWidget::changeEvent(event);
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
