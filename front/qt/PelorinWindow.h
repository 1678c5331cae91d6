#pragma once

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/Form1.h"
#include "front/qt/CatchListModel.h"
#include "front/qt/QtControls.h"
#include "front/qt/Timer1Driver.h"
#include "front/qt/WindowSettings.h"
#include "front/qt/X11Scaling.h"

namespace pelorin {

class AlbumWindow;
class AboutDialog;

// The window of the program: it owns the widgets and the two timers, hands
// every event to Form1, and shows the image Form1 painted, enlarged by the
// zoom. The game itself lives in Form1, which knows nothing of the zoom: it
// paints and hit-tests in scene pixels, and the window scales both.
class PelorinWindow final : public QWidget {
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
  // Zoom, stacking and place as saved, before the window is first shown. A
  // place on no screen now puts the window in the middle of the primary one.
  void restorePlacement();
  // Both timers from now on.
  void start();
  // then runs once, from the event loop, after the first frame is painted:
  // work the first frame does not need waits until it is on the screen.
  void whenFirstPainted(std::function<void()> then) { firstPainted_ = std::move(then); }
  // seen runs for each frame of changes the window puts out as the event
  // loop goes to sleep, with the frame's region in the window's pixels.
  void whenFrameShown(std::function<void(const QRegion&)> seen) { frameShown_ = std::move(seen); }

  Form1& form() { return form_; }
  const QtLine& line1() const { return line_; }
  // The catch log view's controls, made at the first call if the view has
  // not been opened yet.
  CatchListView& list1() { return view_.get().list1; }
  CatchListModel& list1Items() { return view_.get().items; }
  WholePushButton& command1() { return view_.get().command1; }
  WholeCheckBox& check1() { return view_.get().check1; }
  bool viewMade() const { return view_.existing() != nullptr; }
  // Check1's value, the sound item's too.
  bool soundTicked() const { return check1_.ticked(); }
  HotSpot& image1() { return image1_; }
  QTimer& timer1() { return timer1_.timer(); }
  Timer1Driver& timer1Driver() { return timer1_; }
  QTimer& timer2() { return timer2_; }

  // One event to Form1, and then whatever it changed onto the screen; the
  // Timer1 ticks that fell due before it run first.
  void deliver(void (Form1::*handler)());

  // 1 to 4; anything else is taken as the nearest of those.
  int zoom() const { return zoom_; }
  void setZoom(int zoom);
  bool alwaysOnTop() const { return alwaysOnTop_; }
  void setAlwaysOnTop(bool onTop);
  // A window on a native Wayland connection can neither keep itself above
  // the others nor choose its place; under X11, XWayland included, it can.
  static bool platformKeepsOnTop();

  // The context menu, made at its first use.
  QMenu& menu();
  void openMenu(const QPoint& globalPosition);
  QAction& zoomAction(int zoom) {
    return *menuActions().zoom.at(static_cast<std::size_t>(zoom - 1));
  }
  QAction& alwaysOnTopAction() { return *menuActions().alwaysOnTop; }
  QAction& soundAction() { return *menuActions().sound; }

  AlbumWindow& album();
  void showAlbum();
  AboutDialog& about();
  void showAbout();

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
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void handle(void (Form1::*handler)());
  struct MenuActions {
    std::array<QAction*, WindowPlacement::kMaxZoom> zoom{};
    QAction* alwaysOnTop = nullptr;
    QAction* sound = nullptr;
  };
  MenuActions& menuActions();
  // A rectangle of the scene's pixels as the window's.
  QRect scaled(const QRect& scene) const;
  // Pixels of the scene, or of the line over it, that are no longer what
  // the window shows.
  void noteChanged(const QRect& scene);
  void noteLineChanged(const QRect& scene);
  void paintScene(QPainter& painter, const QRegion& region, int zoom);
  bool paintStraightIntoStore(const QRegion& region);
  // The X server's copy of the scene, brought up to date; null when the
  // frames cannot be scaled there.
  X11Scaler* scaler(QWindow& window);
  // Line1 drawn alone, at the scene's scale, over lineBox_; null while hidden.
  const QImage& lineImage();
  // One repaint of all the changes, on the way back to the event loop.
  void showChanges();
  void layOutControls();
  std::unique_ptr<CatchLogWidgets> makeView();
  // The view's controls at the zoom: places, fonts and the style that sizes
  // their parts.
  void layOutView(CatchLogWidgets& view);
  void setSoundTicked(bool ticked);
  // On the controls whose parts the zoom sizes; null for the application's.
  void setControlStyle(QStyle* style);
  void keepOnScreen();
  void savePlacement();

  // Below the view's controls, which are made later.
  HotSpot image1_;
  LazyCatchLogWidgets view_{[this] { return makeView(); }};

  QtCaption caption_{*this};
  QtLine line_{[this](const QRect& scene) { noteLineChanged(scene); }};
  QtListBox list1_{view_};
  QtPushButton command1_{view_};
  QtCheckBox check1_{view_};
  QtSoundPlayer sound_;
  const PictureSet& pictures_;
  Form1 form_;

  Timer1Driver timer1_{form_, [this] { handle(&Form1::Timer1_Timer); }};
  QTimer timer2_;
  std::function<void(const std::string&)> onFatal_;
  std::function<void()> firstPainted_;
  std::function<void(const QRegion&)> frameShown_;
  bool pressed_ = false;
  bool failed_ = false;

  // In the window's pixels.
  QRegion unpainted_;
  QImage lineImage_;
  QRect lineBox_;
  bool lineStale_ = true;
  // Scene pixels, line included, that the X server's copy lacks.
  QRegion scalerStale_;
  std::unique_ptr<X11Scaler> scaler_;
  WId scalerTriedFor_ = 0;

  int zoom_ = 1;
  bool alwaysOnTop_ = false;
  // The view's fonts as the toolkit gave them, scaled from at each zoom.
  QFont check1Font_, command1Font_, list1Font_;
  // Pixel sizes of the controls' parts at the zoom; none at 1x.
  std::unique_ptr<QProxyStyle> zoomStyle_;

  WindowSettings settings_;
  WindowPlacement placement_;
  bool restoring_ = false;
  QTimer positionSaver_;

  QMenu* menu_ = nullptr;
  MenuActions actions_;
  QPointer<AlbumWindow> album_;
  QPointer<AboutDialog> about_;
};

}  // namespace pelorin
