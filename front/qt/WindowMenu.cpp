/*
 * Builds the window's menu at its first use and keeps its items in step with the host. A chosen
 * item calls the MenuHost, the card keeper, or the album and about windows, which are likewise
 * made only when first wanted. The show methods for single settings update only what already
 * exists, because menu() and album() read the host's present state when they build. retranslate()
 * sets the texts that depend on the language, and refresh() runs before each showing to bring in
 * what may have changed meanwhile, including the fish in card_ that the picture items use.
 */
#include "front/qt/WindowMenu.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <utility>

#include "front/qt/AboutDialog.h"
#include "front/qt/AlbumWindow.h"

namespace pelorin {

// Matches by prefix, so "wayland-egl" counts as Wayland too, while "xcb" gives true.
bool platformKeepsOnTop() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

WindowMenu::WindowMenu(QWidget& window, MenuHost& host, const DeferredPicture& cardSheet,
                       ProgramFolder folder, std::filesystem::path settingsFile)
    : window_(window),
      host_(host),
      cardSheet_(cardSheet),
      folder_(std::move(folder)),
      settingsFile_(std::move(settingsFile)) {}

// Items are created without text, which retranslate() fills in at the end. Check marks are set
// before the signals are connected, so building the menu sends nothing back to the host.
QMenu& WindowMenu::menu() {
  if (menu_) return *menu_;
  menu_ = new QMenu(&window_);
  // A click outside the open menu only closes it; it is no click on the scene.
  menu_->setAttribute(Qt::WA_NoMouseReplay);
  // Qt menus hide their items' tooltips by default; the one that explains the disabled "Always on
  // top" needs this.
  menu_->setToolTipsVisible(true);
  Actions& a = actions_;
  const auto checkable = [](QAction* action, bool checked) {
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
  };

  a.zoomMenu = menu_->addMenu(QString());
  // An action group is exclusive by default: checking one zoom unchecks the one before, so
  // showZoom() need only check the new one.
  auto* zooms = new QActionGroup(a.zoomMenu);
  for (int zoom = WindowPlacement::kMinZoom; zoom <= WindowPlacement::kMaxZoom; ++zoom) {
    QAction* action =
        checkable(a.zoomMenu->addAction(QStringLiteral("%1x").arg(zoom)), zoom == host_.zoom());
    zooms->addAction(action);
    QObject::connect(action, &QAction::triggered, menu_, [this, zoom] { host_.setZoom(zoom); });
    // Slot 0 holds zoom 1, slot 1 zoom 2 and so on; showZoom() counts the same way.
    a.zoom.at(static_cast<std::size_t>(zoom - 1)) = action;
  }

  a.alwaysOnTop = checkable(menu_->addAction(QString()), false);
  if (platformKeepsOnTop()) {
    a.alwaysOnTop->setChecked(host_.alwaysOnTop());
    QObject::connect(a.alwaysOnTop, &QAction::triggered, menu_,
                     [this](bool checked) { host_.setAlwaysOnTop(checked); });
  } else {
    a.alwaysOnTop->setEnabled(false);
  }
  a.frameless = checkable(menu_->addAction(QString()), host_.frameless());
  QObject::connect(a.frameless, &QAction::triggered, menu_,
                   [this](bool checked) { host_.setFrameless(checked); });
  // Unchecked only for the moment: the refresh() at the end of this method asks the host.
  a.startAtLogin = checkable(menu_->addAction(QString()), false);
  QObject::connect(a.startAtLogin, &QAction::triggered, menu_,
                   [this](bool checked) { host_.setStartsAtLogin(checked); });
  menu_->addSeparator();

  // The very setting of the check box in the catch log view: either changes both.
  a.sound = checkable(menu_->addAction(QString()), host_.soundTicked());
  // toggled, unlike the triggered used by the other items, fires on setChecked() as well. A
  // changed value from showSoundTicked() therefore reaches the host again, but setting the same
  // value emits nothing, which ends the exchange.
  QObject::connect(a.sound, &QAction::toggled, menu_,
                   [this](bool ticked) { host_.setSoundTicked(ticked); });
  a.languageMenu = menu_->addMenu(QString());
  auto* languages = new QActionGroup(a.languageMenu);
  for (const Language language : {Language::System, Language::English, Language::Japanese}) {
    QAction* action = checkable(a.languageMenu->addAction(QString()), language == host_.language());
    languages->addAction(action);
    QObject::connect(action, &QAction::triggered, menu_,
                     [this, language] { host_.setLanguage(language); });
    a.language.at(static_cast<std::size_t>(language)) = action;
  }
  // Each language by its own name, which a reader of it finds in any other.
  a.language.at(static_cast<std::size_t>(Language::English))->setText(QStringLiteral("&English"));
  a.language.at(static_cast<std::size_t>(Language::Japanese))
      ->setText(QStringLiteral("日本語(&J)"));
  menu_->addSeparator();

  a.catchLog = menu_->addAction(QString());
  QObject::connect(a.catchLog, &QAction::triggered, menu_, [this] { host_.openCatchLog(); });
  a.album = menu_->addAction(QString());
  QObject::connect(a.album, &QAction::triggered, menu_, [this] { showAlbum(); });
  a.copyPicture = menu_->addAction(QString());
  // Uses the card noted by the last refresh(), so the picture is of the fish shown when the menu
  // opened, even if the scene has moved on since.
  QObject::connect(a.copyPicture, &QAction::triggered, menu_, [this] {
    if (card_) CardKeeper::copy(cardPicture(*card_));
  });
  a.savePicture = menu_->addAction(QString());
  QObject::connect(a.savePicture, &QAction::triggered, menu_, [this] {
    if (card_) cards_.save(&window_, cardPicture(*card_), *card_);
  });
  a.about = menu_->addAction(QString());
  QObject::connect(a.about, &QAction::triggered, menu_, [this] { showAbout(); });
  menu_->addSeparator();

  a.hide = menu_->addAction(QString());
  QObject::connect(a.hide, &QAction::triggered, menu_, [this] { host_.toggleHidden(); });
  a.quit = menu_->addAction(QString());
  // Goes through the window's own close event, which can still refuse.
  QObject::connect(a.quit, &QAction::triggered, menu_, [this] { window_.close(); });

  // The tray opens it itself: the items are brought up to date either way.
  QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { refresh(); });
  // Both do nothing until menu_ is set, so they come last, when every action they touch exists.
  retranslate();
  refresh();
  return *menu_;
}

// To be called again after a change of language, as the items keep their old texts until then.
// English and Japanese are left out because their names stay the same in any language.
void WindowMenu::retranslate() {
  if (!menu_) return;
  Actions& a = actions_;
  a.zoomMenu->setTitle(tr("&Zoom"));
  a.alwaysOnTop->setText(tr("Always on &top"));
  if (!platformKeepsOnTop()) {
    a.alwaysOnTop->setToolTip(
        tr("On a Wayland connection a window cannot keep itself above the others. "
           "Start Pelorin with -platform xcb to have it."));
  }
  a.frameless->setText(tr("&Frameless"));
  a.startAtLogin->setText(tr("Start at &login"));
  a.sound->setText(tr("&Sound"));
  a.languageMenu->setTitle(tr("Lan&guage"));
  a.language.at(static_cast<std::size_t>(Language::System))->setText(tr("&System"));
  a.catchLog->setText(tr("&Catch log"));
  a.album->setText(tr("&Album..."));
  a.copyPicture->setText(tr("Cop&y picture"));
  a.savePicture->setText(tr("Sa&ve picture..."));
  a.about->setText(tr("A&bout Pelorin..."));
  a.hide->setText(window_.isVisible() ? tr("&Hide to tray") : tr("S&how Pelorin"));
  a.quit->setText(tr("&Quit"));
}

void WindowMenu::refresh() {
  if (!menu_) return;
  Actions& a = actions_;
  // setChecked() does not emit triggered, so showing the host's state here does not set it anew.
  a.startAtLogin->setChecked(host_.startsAtLogin());
  card_ = host_.cardShown();
  a.copyPicture->setVisible(card_.has_value());
  a.savePicture->setVisible(card_.has_value());
  a.hide->setVisible(host_.hasTray());
  a.hide->setText(window_.isVisible() ? tr("&Hide to tray") : tr("S&how Pelorin"));
}

// A menu already open stays where it is. popup() returns at once, without waiting for a choice.
void WindowMenu::open(const QPoint& globalPosition) {
  QMenu& shown = menu();
  if (shown.isVisible()) return;
  shown.popup(globalPosition);
}

// The zoom must be one the menu offers, since it is turned into an index. An album made later
// takes its zoom from the host instead.
void WindowMenu::showZoom(int zoom) {
  if (menu_) actions_.zoom.at(static_cast<std::size_t>(zoom - 1))->setChecked(true);
  if (album_) album_->setZoom(zoom);
}

void WindowMenu::showAlwaysOnTop(bool onTop) {
  // Where the platform cannot do it the item stays unchecked, whatever the setting says.
  if (menu_) actions_.alwaysOnTop->setChecked(onTop && platformKeepsOnTop());
}

void WindowMenu::showFrameless(bool frameless) {
  if (menu_) actions_.frameless->setChecked(frameless);
}

void WindowMenu::showSoundTicked(bool ticked) {
  if (menu_) actions_.sound->setChecked(ticked);
}

void WindowMenu::showLanguage(Language language) {
  if (menu_) actions_.language.at(static_cast<std::size_t>(language))->setChecked(true);
}

QImage WindowMenu::cardPicture(int fish) {
  // The namespace is spelled out because this method hides the free function of the same name.
  return pelorin::cardPicture(fishCard(cardSheet_, fish), host_.zoom());
}

// Made once, with the host's zoom at that moment; showZoom() passes on later changes.
AlbumWindow& WindowMenu::album() {
  if (!album_) {
    album_ = new AlbumWindow(&window_, cardSheet_, folder_.catchLog(), cards_);
    album_->setWindowIcon(window_.windowIcon());
    album_->setZoom(host_.zoom());
  }
  return *album_;
}

void WindowMenu::showAlbum() {
  AlbumWindow& shown = album();
  // Placed before it is shown, so that it does not appear elsewhere first and then jump.
  shown.placeBeside(window_);
  shown.show();
  shown.raise();
  shown.activateWindow();
}

AboutDialog& WindowMenu::about() {
  if (!about_) about_ = new AboutDialog(&window_, folder_, settingsFile_);
  return *about_;
}

void WindowMenu::showAbout() {
  AboutDialog& shown = about();
  shown.show();
  shown.raise();
  shown.activateWindow();
}

void WindowMenu::catchWritten() {
  // Asks album_ directly, since album() would create the window just for a new catch. A hidden
  // album is not refreshed here.
  if (album_ && album_->isVisible()) album_->refresh();
}

// Closes only what has been made; going through album(), about() or menu() would build each one
// merely to close it.
void WindowMenu::close() {
  if (album_) album_->close();
  if (about_) about_->close();
  if (menu_) menu_->close();
}

}  // namespace pelorin
