#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>

#include "front/qt/WindowSettings.h"
#include "runtime/ProgramFolder.h"
#include "toolkit/Picture.h"

namespace pelorin {

class AlbumWindow;
class AboutDialog;

// A window on a native Wayland connection can neither keep itself above
// the others nor choose its place; under X11, XWayland included, it can.
bool platformKeepsOnTop();

// What the menu's items change, and the state their ticks show.
class MenuHost {
 public:
  virtual ~MenuHost() = default;
  virtual int zoom() const = 0;
  virtual void setZoom(int zoom) = 0;
  virtual bool alwaysOnTop() const = 0;
  virtual void setAlwaysOnTop(bool onTop) = 0;
  // Check1's value, the Sound item's too.
  virtual bool soundTicked() const = 0;
  virtual void setSoundTicked(bool ticked) = 0;
  // As a double-click on the tackle box does.
  virtual void openCatchLog() = 0;
};

// The window's context menu, made at its first use, and the windows it
// opens: the album, at the window's zoom, and the About box.
class WindowMenu {
 public:
  // The card sheet is decoded when the album first opens.
  WindowMenu(QWidget& window, MenuHost& host, const DeferredPicture& cardSheet,
             ProgramFolder folder, std::filesystem::path settingsFile);

  QMenu& menu();
  // Opens it at a point of the desktop, unless it is open already.
  void open(const QPoint& globalPosition);
  QAction& zoomAction(int zoom) { return *actions().zoom.at(static_cast<std::size_t>(zoom - 1)); }
  QAction& alwaysOnTopAction() { return *actions().alwaysOnTop; }
  QAction& soundAction() { return *actions().sound; }

  // The ticks follow the window's state, once the menu is made.
  void showZoom(int zoom);
  void showAlwaysOnTop(bool onTop);
  void showSoundTicked(bool ticked);

  AlbumWindow& album();
  void showAlbum();
  AboutDialog& about();
  void showAbout();
  // An album shown tallies the catch just appended.
  void catchWritten();
  // The menu and its windows close with the window.
  void close();

 private:
  struct Actions {
    std::array<QAction*, WindowPlacement::kMaxZoom> zoom{};
    QAction* alwaysOnTop = nullptr;
    QAction* sound = nullptr;
  };
  Actions& actions() {
    menu();
    return actions_;
  }

  QWidget& window_;
  MenuHost& host_;
  const DeferredPicture& cardSheet_;
  ProgramFolder folder_;
  std::filesystem::path settingsFile_;
  // Children of the window, which deletes them.
  QMenu* menu_ = nullptr;
  Actions actions_;
  QPointer<AlbumWindow> album_;
  QPointer<AboutDialog> about_;
};

}  // namespace pelorin
