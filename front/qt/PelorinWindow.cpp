#include "front/qt/PelorinWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "front/qt/ErrorReport.h"
#include "front/qt/IconImage.h"
#include "front/qt/X11Title.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"

namespace pelorin {

namespace {

// How long a moved window has to stay put before its place is saved: a drag
// moves it many times a second.
constexpr int kPositionSaveDelayMs = 500;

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

// A close button and the window menu, but neither minimize nor maximize: the
// window has one size at each zoom. Without a frame none of them; Qt drops
// the frameless hint next to those of a title bar.
Qt::WindowFlags flagsOf(bool frameless, bool onTop) {
  Qt::WindowFlags flags = Qt::Window;
  if (frameless) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
  }
  if (onTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

PointerButton buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return PointerButton::Left;
    case Qt::RightButton:
      return PointerButton::Right;
    case Qt::MiddleButton:
      return PointerButton::Middle;
    default:
      return PointerButton::Other;
  }
}

}  // namespace

PelorinWindow::PelorinWindow(const Runtime& runtime, const PictureSet& pictures,
                             std::function<void(const std::string&)> onFatal,
                             WindowSettings settings)
    : QWidget(nullptr, flagsOf(false, false)),
      image1_(this),
      waitingCatches_(*this, runtime.folder.catchLog()),
      form_(Toolkit{line_, list1_, command1_, check1_, sound_}, runtime, pictures, events()),
      pipeline_(*this, form_.image(), [this] { return controlsArea(); }),
      onFatal_(std::move(onFatal)),
      settings_(std::move(settings)),
      loginStart_(LoginStart::forThisProgram()),
      menu_(*this, *this, pictures.fishCardSheet, runtime.folder, settings_.file()) {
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
          [this] { pipeline_.showChanges(); });

  positionSaver_.setSingleShot(true);
  positionSaver_.setInterval(kPositionSaveDelayMs);
  connect(&positionSaver_, &QTimer::timeout, this, [this] {
    screenKeeper_.learnPlace();
    savePlacement();
  });
  // Presses on the scene give the window the keys again, from the list.
  setFocusPolicy(Qt::ClickFocus);
  strip_.setCaption(windowTitle());
  relayOut();
}

PelorinWindow::~PelorinWindow() {
  // The controls go before the style that sizes their parts.
  ControlLayout::release(view_.existing());
}

Form1Events PelorinWindow::events() {
  Form1Events events;
  events.captionChanged = [this](const Text& caption) { captionChanged(caption); };
  events.catchWritten = [this](std::int16_t) { menu_.catchWritten(); };
  events.catchesWaiting = [this](std::size_t waiting) { waitingCatches_.changed(waiting); };
  // The items listed during the handler reach the view in one insertion.
  events.viewOpened = [this] { view_.get().items.commit(); };
  return events;
}

void PelorinWindow::captionChanged(const Text& caption) {
  const QString text = QString::fromStdString(caption.toUtf8());
  showCaption(*this, text);
  strip_.setCaption(text);
  const Caption kind = form_.captionKind();
  const IconMark mark = kind == Caption::Bite   ? IconMark::Bite
                        : kind == Caption::Away ? IconMark::Away
                                                : IconMark::None;
  if (tray_) tray_->setMark(mark, text);
  // As a chat program does: the taskbar shows the window wants looking at,
  // until it is brought to the front.
  if (kind == Caption::Bite && isVisible() && !isActiveWindow()) QApplication::alert(this);
}

std::unique_ptr<CatchLogWidgets> PelorinWindow::makeView() {
  auto view = std::make_unique<CatchLogWidgets>(this);
  layout_.adopt(*view, check1_.ticked());
  connect(&view->check1, &QCheckBox::toggled, this,
          [this](bool ticked) { setSoundTicked(ticked); });
  connect(&view->command1, &QPushButton::clicked, this,
          [this] { deliver(&Form1::Command1_Click); });
  // The presses on the items, the box and the button; the list's scroll bar
  // keeps its own.
  for (QObject* control :
       {static_cast<QObject*>(&view->check1), static_cast<QObject*>(&view->command1),
        static_cast<QObject*>(view->list1.viewport())}) {
    control->installEventFilter(this);
  }
  return view;
}

void PelorinWindow::setSoundTicked(bool ticked) {
  check1_.setTicked(ticked);
  if (CatchLogWidgets* view = view_.existing()) view->check1.setChecked(ticked);
  menu_.showSoundTicked(ticked);
}

QRegion PelorinWindow::controlsArea() const {
  QRegion area;
  if (const CatchLogWidgets* view = view_.existing()) {
    for (const QWidget* control :
         {static_cast<const QWidget*>(&view->check1), static_cast<const QWidget*>(&view->command1),
          static_cast<const QWidget*>(&view->list1)}) {
      if (control->isVisible()) area += control->geometry();
    }
  }
  return area + waitingCatches_.area();
}

void PelorinWindow::relayOut() {
  const QPoint origin = sceneOrigin();
  layout_.layOut(*this, image1_, view_.existing(), zoom_, origin);
  strip_.setZoom(zoom_);
  strip_.setGeometry(0, 0, width(), origin.y());
  strip_.setVisible(frameless_);
  waitingCatches_.setZoom(zoom_, origin);
  pipeline_.setZoom(zoom_, origin);
  update();
}

void PelorinWindow::setZoom(int zoom) {
  zoom = std::clamp(zoom, WindowPlacement::kMinZoom, WindowPlacement::kMaxZoom);
  menu_.showZoom(zoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  relayOut();
  screenKeeper_.keepOnScreen();
  savePlacement();
}

void PelorinWindow::setFrameless(bool frameless) {
  menu_.showFrameless(frameless);
  if (frameless == frameless_) return;
  const bool shown = isVisible();
  // The scene stays where it is on the desktop: the strip takes the place
  // of the title bar, and the title bar that of the strip.
  const QPoint scene = mapToGlobal(sceneOrigin());
  frameless_ = frameless;
  setWindowFlags(flagsOf(frameless_, alwaysOnTop_));
  relayOut();
  if (shown) {
    const QPoint frame =
        frameless ? QPoint()
                  : QPoint(screenKeeper_.frameMargins().left(), screenKeeper_.frameMargins().top());
    move(scene - sceneOrigin() - frame);
    show();
  }
  if (!restoring_) {
    placement_.frameless = frameless;
    savePlacement();
  }
}

void PelorinWindow::setStartsAtLogin(bool starts) {
  if (const std::optional<QString> problem = loginStart_.setEnabled(starts)) {
    reportProblem(problem->toStdString(), this);
  }
  menu_.refresh();
}

void PelorinWindow::setLanguage(Language language) {
  menu_.showLanguage(language);
  translations_.use(language);
  if (restoring_ || language == placement_.language) return;
  placement_.language = language;
  savePlacement();
}

std::optional<int> PelorinWindow::cardShown() const {
  const AnglerState& angler = form_.anglerState();
  if (angler.shownState != AnglerPhase::FishCard) return std::nullopt;
  return angler.fishIndex;
}

void PelorinWindow::offerTray() {
  if (tray_ || !TrayIcon::available()) return;
  tray_ = std::make_unique<TrayIcon>(menu(), [this] { toggleHidden(); });
  captionChanged(form_.caption());
  tray_->show();
}

void PelorinWindow::toggleHidden() {
  if (isVisible()) {
    hide();
    return;
  }
  show();
  raise();
  activateWindow();
}

void PelorinWindow::setAlwaysOnTop(bool onTop) {
  menu_.showAlwaysOnTop(onTop);
  if (!platformKeepsOnTop() || onTop == alwaysOnTop_) return;
  alwaysOnTop_ = onTop;
  const bool shown = isVisible();
  const QPoint at = pos();
  // Changing a window's flags may take it off the screen; it comes back
  // where it was.
  setWindowFlags(flagsOf(frameless_, onTop));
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
  setLanguage(placement_.language);
  setZoom(placement_.zoom);
  setAlwaysOnTop(placement_.alwaysOnTop);
  setFrameless(placement_.frameless);
  screenKeeper_.restore(placement_.position);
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

void PelorinWindow::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  openMenu(event->globalPos());
}

bool PelorinWindow::clicksWith(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers others = event.modifiers() & ~Qt::KeypadModifier;
  return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
         others == Qt::NoModifier;
}

void PelorinWindow::keyPressEvent(QKeyEvent* event) {
  // A key a child passed on (the list's Enter, say) is the child's still.
  const QWidget* focus = focusWidget();
  if (clicksWith(*event) && (focus == nullptr || focus == this)) {
    event->accept();
    // A key held down repeats; its click is the first press alone.
    if (event->isAutoRepeat() || keyHeld_ != 0) return;
    keyHeld_ = event->key();
    act(pointer_.keyPress().act);
    return;
  }
  const bool menuKey = event->key() == Qt::Key_Menu ||
                       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (!menuKey) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  openMenu(mapToGlobal(QPoint(width() / 4, height() / 4)));
}

void PelorinWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat() || keyHeld_ == 0 || event->key() != keyHeld_) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
  keyHeld_ = 0;
  act(pointer_.keyRelease());
}

void PelorinWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  screenKeeper_.frameMayHaveChanged();
  if (!restoring_ && isVisible() && settings_.remembers()) positionSaver_.start();
}

void PelorinWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  screenKeeper_.frameMayHaveChanged();
}

void PelorinWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  screenKeeper_.watchScreens();
  screenKeeper_.frameMayHaveChanged();
}

void PelorinWindow::closeEvent(QCloseEvent* event) {
  if (!failed_ && !form_.waitingCatches().empty()) {
    try {
      form_.writeWaitingCatches(kLockWait);
    } catch (const std::exception& error) {
      std::cerr << "pelorin: " << error.what() << std::endl;
    }
    if (!waitingCatches_.mayClose(form_.waitingCatches())) {
      event->ignore();
      return;
    }
  }
  savePlacementNow();
  menu_.close();
  // The tray's icon is a window of its own on X11, which would keep the
  // program going after its window closed.
  if (tray_) tray_->hide();
  QWidget::closeEvent(event);
}

void PelorinWindow::load() {
  setWindowIcon(strawHat());
  form_.Form_Load();
}

void PelorinWindow::start() {
  timer1_.start();
  timer2_.start();
  offerTray();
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
  pipeline_.takeImageChanges();
}

void PelorinWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  pipeline_.paint(painter, event->region());
  // Queued, so it runs once this frame has gone out to the screen.
  if (firstPainted_) QTimer::singleShot(0, this, std::exchange(firstPainted_, nullptr));
}

void PelorinWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) pipeline_.paletteChanged();
  if (event->type() == QEvent::LanguageChange) menu_.retranslate();
  QWidget::changeEvent(event);
}

ScenePoint PelorinWindow::sceneAt(const QPointF& at) const {
  const QPointF inScene = at - QPointF(sceneOrigin());
  return ScenePoint{inScene.x() / zoom_, inScene.y() / zoom_};
}

void PelorinWindow::pressed(QMouseEvent& event, const QPointF& at, CatchListView* list) {
  const QStyleHints& hints = *QGuiApplication::styleHints();
  const DoubleClickLimits limits{hints.mouseDoubleClickInterval(),
                                 hints.mouseDoubleClickDistance() / static_cast<double>(zoom_)};
  const PressMeaning meaning = pointer_.press(sceneAt(at), buttonOf(event.button()),
                                              static_cast<std::int64_t>(event.timestamp()), limits);
  if (meaning.holdsButton && viewMade()) {
    held_ = meaning.target == PointerTarget::Command1 ? static_cast<QAbstractButton*>(&command1())
                                                      : &check1();
    held_->setDown(true);
  }
  // The list picks the item itself, before a double-click asks which it is.
  if (meaning.selectsItem && list) list->pickAt(&event);
  act(meaning.act);
}

void PelorinWindow::released(QMouseEvent& event, const QPointF& at) {
  if (QAbstractButton* button = std::exchange(held_, nullptr)) button->setDown(false);
  act(pointer_.release(sceneAt(at), buttonOf(event.button())));
}

void PelorinWindow::act(PointerAct act) {
  // The box shows its new value and tells the setting, as its own click does.
  if (act == PointerAct::ToggleCheck1) check1().click();
  if (const Form1Handler handler = handlerOf(act)) deliver(handler);
}

// The window's own presses, and those the hot spot leaves to it; the second
// press of a double-click is one more press, which the rules tell apart.
void PelorinWindow::mousePressEvent(QMouseEvent* event) {
  pressed(*event, event->position(), nullptr);
}

void PelorinWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  pressed(*event, event->position(), nullptr);
}

void PelorinWindow::mouseReleaseEvent(QMouseEvent* event) { released(*event, event->position()); }

bool PelorinWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseButtonRelease) {
    return QWidget::eventFilter(watched, event);
  }
  auto& mouse = *static_cast<QMouseEvent*>(event);
  auto& control = *static_cast<QWidget*>(watched);
  const QPointF at = control.mapTo(this, mouse.position());
  CatchListView* list = viewMade() && &control == list1().viewport() ? &list1() : nullptr;
  if (type == QEvent::MouseButtonRelease) {
    released(mouse, at);
    // The list ends its own press.
    return list == nullptr;
  }
  pressed(mouse, at, list);
  return true;
}

}  // namespace pelorin
