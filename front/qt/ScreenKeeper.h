#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <optional>

class QScreen;
class QWidget;
class QWindow;

namespace pelorin {

// Keeps all of a top-level window on a screen, whatever moves it there: the
// window manager framing it (or framing it anew, as a change of its flags
// does), a zoom that makes it grow, a screen unplugged or added, a panel
// that comes or grows. A window with no saved place stands at the bottom
// right of the primary screen's free area, frame and all, until it is moved.
class ScreenKeeper final : public QObject {
 public:
  explicit ScreenKeeper(QWidget& window);

  // Before the window is first shown: the saved place, brought whole onto a
  // screen, or without one the first place (see placement::restoredPosition).
  void restore(const std::optional<QPoint>& saved);
  // Whenever the window may have been framed, moved or resized: once it has
  // been framed, the place is worked out again with the frame as it is.
  void frameMayHaveChanged();
  // The screen the window is on now, and its free area, watched from now on.
  void watchScreens();
  // The window moved just far enough to show whole on the screen that holds
  // most of it.
  void keepOnScreen();
  // Qt's idea of the window's place made right where it went wrong (see
  // x11ClientOrigin), once the window has come to rest.
  void learnPlace();
  // The frame's margins as last seen while the window had a frame.
  QMargins frameMargins() const { return frameMargins_; }

 private:
  QWidget& window_;
  QSize knownFrame_;
  QMargins frameMargins_;
  bool atFirstPlace_ = false;
  QPointer<QWindow> watchedWindow_;
  QPointer<QScreen> watchedScreen_;
};

}  // namespace pelorin
