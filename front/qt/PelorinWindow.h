#pragma once

#include <QAbstractButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Form1.h"
#include "app/PointerRules.h"
#include "front/qt/CaptionStrip.h"
#include "front/qt/CatchListModel.h"
#include "front/qt/ControlLayout.h"
#include "front/qt/FramePipeline.h"
#include "front/qt/Languages.h"
#include "front/qt/LoginStart.h"
#include "front/qt/QtControls.h"
#include "front/qt/QtSoundPlayer.h"
#include "front/qt/ScreenKeeper.h"
#include "front/qt/Timer1Driver.h"
#include "front/qt/TrayIcon.h"
#include "front/qt/WaitingCatches.h"
#include "front/qt/WindowMenu.h"
#include "front/qt/WindowSettings.h"

namespace pelorin {

class AlbumWindow;
class AboutDialog;

// The window of the program: it owns the widgets and the two timers, hands
// every event to Form1, and shows the frames of the scene enlarged by the
// zoom. The game itself lives in Form1, which knows nothing of the zoom: it
// paints in scene pixels and its pointer rules take presses in them, and the
// window scales both. Without a frame, the caption's strip stands above the
// scene, and the scene's pixels start below it.
class PelorinWindow final : public QWidget, private MenuHost {
 public:
  static constexpr int kWidth = PersistentImage::kWidth;
  static constexpr int kHeight = PersistentImage::kHeight;

  // onFatal receives the report of an error that ends the program; after it
  // the window delivers no more events. `settings` is where zoom, stacking
  // and place are remembered; by default nowhere.
  PelorinWindow(const Runtime& runtime, const PictureSet& pictures,
                std::function<void(const std::string&)> onFatal, WindowSettings settings = {});
  ~PelorinWindow() override;

  // The start-up sequence; a RuntimeError from it means no window.
  void load();
  // Zoom, stacking, frame, language and place as saved, before the window
  // is first shown. Without a saved place the window goes to the bottom
  // right of the primary screen's free area; a saved place keeps all of the
  // window on a screen (see placement::restoredPosition).
  void restorePlacement();
  // Both timers from now on, and the tray's icon where the desktop has a tray.
  void start();
  // The tray's icon, when the desktop has a tray; null without one.
  void offerTray();
  TrayIcon* tray() { return tray_.get(); }
  // then runs once, from the event loop, after the first frame is painted:
  // work the first frame does not need waits until it is on the screen.
  void whenFirstPainted(std::function<void()> then) { firstPainted_ = std::move(then); }
  // seen runs for each frame of changes the window puts out as the event
  // loop goes to sleep, with the frame's region in the window's pixels.
  void whenFrameShown(std::function<void(const QRegion&)> seen) {
    pipeline_.whenFrameShown(std::move(seen));
  }

  Form1& form() { return form_; }
  const QtLine& line1() const { return line_; }
  // The catch log view's controls, made at the first call if the view has
  // not been opened yet.
  CatchListView& list1() { return view_.get().list1; }
  CatchListModel& list1Items() { return view_.get().items; }
  QPushButton& command1() { return view_.get().command1; }
  QCheckBox& check1() { return view_.get().check1; }
  bool viewMade() const { return view_.existing() != nullptr; }
  bool soundTicked() const override { return check1_.ticked(); }
  QWidget& image1() { return image1_; }
  QTimer& timer1() { return timer1_.timer(); }
  Timer1Driver& timer1Driver() { return timer1_; }
  QTimer& timer2() { return timer2_; }

  // One event to Form1, and then whatever it changed onto the screen; the
  // Timer1 ticks that fell due before it run first.
  void deliver(void (Form1::*handler)());

  // 1 to 4; anything else is taken as the nearest of those.
  int zoom() const override { return zoom_; }
  void setZoom(int zoom) override;
  bool alwaysOnTop() const override { return alwaysOnTop_; }
  void setAlwaysOnTop(bool onTop) override;
  static bool platformKeepsOnTop() { return pelorin::platformKeepsOnTop(); }
  bool frameless() const override { return frameless_; }
  void setFrameless(bool frameless) override;
  // The window's pixel of the scene's top left: below the strip when the
  // window has no frame.
  QPoint sceneOrigin() const { return {0, frameless_ ? CaptionStrip::kRows * zoom_ : 0}; }
  CaptionStrip& captionStrip() { return strip_; }
  bool startsAtLogin() const override { return loginStart_.enabled(); }
  void setStartsAtLogin(bool starts) override;
  // Where "Start at login" writes; by default the running program's entry.
  void setLoginStart(LoginStart loginStart) { loginStart_ = std::move(loginStart); }
  const LoginStart& loginStart() const { return loginStart_; }
  Language language() const override { return placement_.language; }
  void setLanguage(Language language) override;
  const Translations& translations() const { return translations_; }
  std::optional<int> cardShown() const override;
  bool hasTray() const override { return tray_ != nullptr; }
  void toggleHidden() override;

  // The context menu, made at its first use, and the windows it opens.
  QMenu& menu() { return menu_.menu(); }
  void openMenu(const QPoint& globalPosition) { menu_.open(globalPosition); }
  QAction& zoomAction(int zoom) { return menu_.zoomAction(zoom); }
  QAction& alwaysOnTopAction() { return menu_.alwaysOnTopAction(); }
  QAction& soundAction() { return menu_.soundAction(); }
  WindowMenu& windowMenu() { return menu_; }
  AlbumWindow& album() { return menu_.album(); }
  void showAlbum() { menu_.showAlbum(); }
  AboutDialog& about() { return menu_.about(); }
  void showAbout() { menu_.showAbout(); }

  // The notice and the question of the catches that wait for the log's lock.
  WaitingCatches& waitingCatches() { return waitingCatches_; }

  const WindowSettings& settings() const { return settings_; }
  const WindowPlacement& placement() const { return placement_; }
  // Runs the saving of a move that waits for the window to come to rest.
  void savePlacementNow();
  bool placementSavePending() const { return positionSaver_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The presses on the view's controls, for the pointer rules.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void handle(void (Form1::*handler)());
  Form1Events events();
  // A press or a release at `at`, in the window's pixels, as the rules take
  // it; `list` is the list's view when the press reached it.
  void pressed(QMouseEvent& event, const QPointF& at, CatchListView* list);
  void released(QMouseEvent& event, const QPointF& at);
  void act(PointerAct act);
  // The scene's pixel under a point of the window.
  ScenePoint sceneAt(const QPointF& at) const;
  // Space, Return and the keypad's Enter: a left click on the scene.
  static bool clicksWith(const QKeyEvent& event);
  void captionChanged(const Text& caption);
  void relayOut();
  void setSoundTicked(bool ticked) override;
  void openCatchLog() override { deliver(&Form1::Image1_DblClick); }
  // The window's pixels under the view's shown controls.
  QRegion controlsArea() const;
  std::unique_ptr<CatchLogWidgets> makeView();
  void savePlacement();

  // Below the view's controls, which are made later. It takes no press of
  // its own: the window's rules find the hot spot under one.
  QWidget image1_;
  CaptionStrip strip_{*this};
  LazyCatchLogWidgets view_{[this] { return makeView(); }};

  QtLine line_{[this](const LineEnds& before, const LineEnds& after) {
    pipeline_.lineMoved(before, after);
  }};
  QtListBox list1_{view_};
  QtPushButton command1_{view_};
  QtCheckBox check1_{view_};
  QtSoundPlayer sound_;
  WaitingCatches waitingCatches_;
  Form1 form_;
  PointerRules pointer_{form_};
  FramePipeline pipeline_;

  Timer1Driver timer1_{form_, [this] { handle(&Form1::Timer1_Timer); }};
  QTimer timer2_;
  std::function<void(const std::string&)> onFatal_;
  std::function<void()> firstPainted_;
  bool failed_ = false;
  // The button the left press holds down, shown pressed until the release.
  QAbstractButton* held_ = nullptr;

  int zoom_ = 1;
  bool alwaysOnTop_ = false;
  bool frameless_ = false;
  ControlLayout layout_;
  // The key held down that stands for the button, while it is.
  int keyHeld_ = 0;

  WindowSettings settings_;
  WindowPlacement placement_;
  bool restoring_ = false;
  QTimer positionSaver_;
  ScreenKeeper screenKeeper_{*this};

  Translations translations_;
  LoginStart loginStart_;
  WindowMenu menu_;
  std::unique_ptr<TrayIcon> tray_;
};

}  // namespace pelorin
