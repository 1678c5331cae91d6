#include "front/qt/ScreenKeeper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "front/qt/Placement.h"
#include "front/qt/X11Position.h"

namespace pelorin {

namespace {

placement::Screen screenOf(const QScreen& screen) {
  return {screen.geometry(), screen.availableGeometry()};
}

std::vector<placement::Screen> screens() {
  std::vector<placement::Screen> all;
  for (const QScreen* screen : QGuiApplication::screens()) all.push_back(screenOf(*screen));
  return all;
}

}  // namespace

ScreenKeeper::ScreenKeeper(QWidget& window) : window_(window) {
  // A screen unplugged or added moves the window onto one Qt keeps; all of
  // it comes back onto that screen once Qt has put it there.
  const auto screensChanged = [this] {
    QTimer::singleShot(0, this, [this] {
      watchScreens();
      keepOnScreen();
    });
  };
  connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
  connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
}

void ScreenKeeper::restore(const std::optional<QPoint>& saved) {
  std::optional<placement::Screen> primary;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) primary = screenOf(*screen);
  // The frame is known once the window manager has framed the window; until
  // then the place is worked out with the window alone, and again then.
  atFirstPlace_ = !saved.has_value();
  if (const std::optional<QPoint> at =
          placement::restoredPosition(saved, window_.frameGeometry().size(), screens(), primary)) {
    window_.move(*at);
  }
}

void ScreenKeeper::frameMayHaveChanged() {
  if (!window_.isVisible()) return;
  const QRect frame = window_.frameGeometry();
  if (frame.size() == knownFrame_) {
    // Moved, by the user or the window manager: its own place from now on.
    atFirstPlace_ = false;
    return;
  }
  knownFrame_ = frame.size();
  const QRect client = window_.geometry();
  if (client != frame) {
    frameMargins_ = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom());
  }
  if (atFirstPlace_) {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
      const QPoint at = placement::firstPosition(frame.size(), screenOf(*primary));
      if (at != frame.topLeft()) {
        window_.move(at);
        return;
      }
    }
  }
  keepOnScreen();
}

void ScreenKeeper::watchScreens() {
  if (QWindow* window = window_.windowHandle(); window != watchedWindow_) {
    watchedWindow_ = window;
    if (window) {
      connect(window, &QWindow::screenChanged, this, [this] {
        watchScreens();
        keepOnScreen();
      });
    }
  }
  if (QScreen* now = window_.screen(); now != watchedScreen_) {
    if (watchedScreen_) disconnect(watchedScreen_, nullptr, this, nullptr);
    watchedScreen_ = now;
    // A panel that comes or grows takes its room from the window's too.
    if (now) connect(now, &QScreen::availableGeometryChanged, this, [this] { keepOnScreen(); });
  }
}

void ScreenKeeper::keepOnScreen() {
  if (!window_.isVisible()) return;
  const QRect frame = window_.frameGeometry();
  const std::vector<placement::Screen> all = screens();
  if (placement::wholeOnAScreen(frame, all)) return;
  std::optional<placement::Screen> room = placement::screenHolding(frame, all);
  if (!room) {
    std::optional<placement::Screen> current;
    if (const QScreen* now = window_.screen()) current = screenOf(*now);
    room = placement::screenOf(frame, all, current);
  }
  if (!room) return;
  const QPoint at = placement::keptOnScreen(frame, room->available);
  if (at != frame.topLeft()) window_.move(at);
}

void ScreenKeeper::learnPlace() {
  // Once the window has come to rest the server's answer is the place; just
  // after a move of the program's own it may not be yet.
  const QWindow* window = window_.windowHandle();
  if (!window || !window_.isVisible()) return;
  if (const std::optional<QPoint> real = x11ClientOrigin(*window)) {
    const QPoint believed = window_.mapToGlobal(QPoint());
    // The window stays where it is, and Qt knows it.
    if (*real != believed) window_.move(window_.pos() + *real - believed);
  }
}

}  // namespace pelorin
