#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>

#include "front/qt/CardPicture.h"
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
  virtual bool frameless() const = 0;
  virtual void setFrameless(bool frameless) = 0;
  // Whether the session starts this program at login.
  virtual bool startsAtLogin() const = 0;
  virtual void setStartsAtLogin(bool starts) = 0;
  virtual Language language() const = 0;
  virtual void setLanguage(Language language) = 0;
  // Check1's value, the Sound item's too.
  virtual bool soundTicked() const = 0;
  virtual void setSoundTicked(bool ticked) = 0;
  // As a double-click on the tackle box does.
  virtual void openCatchLog() = 0;
  // The fish whose card the scene shows now, if it shows one.
  virtual std::optional<int> cardShown() const = 0;
  // Whether the window has a tray icon to hide to; and hides or shows it.
  virtual bool hasTray() const = 0;
  virtual void toggleHidden() = 0;
};

// The window's context menu, made at its first use (the tray's menu too),
// and the windows it opens: the album, at the window's zoom, and the About
// box. Its texts follow the language in use.
class WindowMenu {
  Q_DECLARE_TR_FUNCTIONS(WindowMenu)

 public:
  // The card sheet is decoded when the album or a card's picture first
  // needs it.
  WindowMenu(QWidget& window, MenuHost& host, const DeferredPicture& cardSheet,
             ProgramFolder folder, std::filesystem::path settingsFile);

  QMenu& menu();
  // Opens it at a point of the desktop, unless it is open already.
  void open(const QPoint& globalPosition);
  QAction& zoomAction(int zoom) { return *actions().zoom.at(static_cast<std::size_t>(zoom - 1)); }
  QAction& alwaysOnTopAction() { return *actions().alwaysOnTop; }
  QAction& framelessAction() { return *actions().frameless; }
  QAction& startAtLoginAction() { return *actions().startAtLogin; }
  QAction& soundAction() { return *actions().sound; }
  QMenu& languageMenu() { return *actions().languageMenu; }
  QAction& languageAction(Language language) {
    return *actions().language.at(static_cast<std::size_t>(language));
  }
  QAction& catchLogAction() { return *actions().catchLog; }
  QAction& albumAction() { return *actions().album; }
  QAction& copyPictureAction() { return *actions().copyPicture; }
  QAction& savePictureAction() { return *actions().savePicture; }
  QAction& aboutAction() { return *actions().about; }
  QAction& hideAction() { return *actions().hide; }
  QAction& quitAction() { return *actions().quit; }

  // The ticks follow the window's state, once the menu is made.
  void showZoom(int zoom);
  void showAlwaysOnTop(bool onTop);
  void showFrameless(bool frameless);
  void showSoundTicked(bool ticked);
  void showLanguage(Language language);
  // The items that depend on the moment (start at login, the card's
  // pictures, the tray's), as the menu opens.
  void refresh();
  // The texts anew in the language now in use.
  void retranslate();

  AlbumWindow& album();
  void showAlbum();
  AboutDialog& about();
  void showAbout();
  // An album shown tallies the catch just appended.
  void catchWritten();
  // The menu and its windows close with the window.
  void close();
  // The card of fish `fish` at the window's zoom, as "Copy picture" and
  // "Save picture..." give it.
  QImage cardPicture(int fish);
  CardKeeper& cards() { return cards_; }

 private:
  struct Actions {
    QMenu* zoomMenu = nullptr;
    std::array<QAction*, WindowPlacement::kMaxZoom> zoom{};
    QAction* alwaysOnTop = nullptr;
    QAction* frameless = nullptr;
    QAction* startAtLogin = nullptr;
    QAction* sound = nullptr;
    QMenu* languageMenu = nullptr;
    std::array<QAction*, 3> language{};
    QAction* catchLog = nullptr;
    QAction* album = nullptr;
    QAction* copyPicture = nullptr;
    QAction* savePicture = nullptr;
    QAction* about = nullptr;
    QAction* hide = nullptr;
    QAction* quit = nullptr;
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
  // The fish whose card showed as the menu opened: the card may go while
  // the menu is open, and its items still mean that one.
  std::optional<int> card_;
  CardKeeper cards_;
  QPointer<AlbumWindow> album_;
  QPointer<AboutDialog> about_;
};

}  // namespace pelorin
