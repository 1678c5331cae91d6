#include "front/qt/WindowMenu.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <utility>

#include "front/qt/AboutDialog.h"
#include "front/qt/AlbumWindow.h"

namespace pelorin {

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

QMenu& WindowMenu::menu() {
  if (menu_) return *menu_;
  menu_ = new QMenu(&window_);
  // A click outside the open menu only closes it; it is no click on the scene.
  menu_->setAttribute(Qt::WA_NoMouseReplay);
  menu_->setToolTipsVisible(true);

  QMenu* zoomMenu = menu_->addMenu(QStringLiteral("Zoom"));
  auto* zooms = new QActionGroup(zoomMenu);
  for (int zoom = WindowPlacement::kMinZoom; zoom <= WindowPlacement::kMaxZoom; ++zoom) {
    QAction* action = zoomMenu->addAction(QStringLiteral("%1x").arg(zoom));
    action->setCheckable(true);
    action->setChecked(zoom == host_.zoom());
    zooms->addAction(action);
    QObject::connect(action, &QAction::triggered, menu_, [this, zoom] { host_.setZoom(zoom); });
    actions_.zoom.at(static_cast<std::size_t>(zoom - 1)) = action;
  }

  actions_.alwaysOnTop = menu_->addAction(QStringLiteral("Always on top"));
  actions_.alwaysOnTop->setCheckable(true);
  if (platformKeepsOnTop()) {
    actions_.alwaysOnTop->setChecked(host_.alwaysOnTop());
    QObject::connect(actions_.alwaysOnTop, &QAction::triggered, menu_,
                     [this](bool checked) { host_.setAlwaysOnTop(checked); });
  } else {
    actions_.alwaysOnTop->setEnabled(false);
    actions_.alwaysOnTop->setToolTip(
        QStringLiteral("On a Wayland connection a window cannot keep itself above the others. "
                       "Start Pelorin with -platform xcb to have it."));
  }

  // The very setting of the check box in the catch log view: either changes both.
  actions_.sound = menu_->addAction(QStringLiteral("Sound"));
  actions_.sound->setCheckable(true);
  actions_.sound->setChecked(host_.soundTicked());
  QObject::connect(actions_.sound, &QAction::toggled, menu_,
                   [this](bool ticked) { host_.setSoundTicked(ticked); });

  QObject::connect(menu_->addAction(QStringLiteral("Catch log")), &QAction::triggered, menu_,
                   [this] { host_.openCatchLog(); });
  QObject::connect(menu_->addAction(QStringLiteral("Album...")), &QAction::triggered, menu_,
                   [this] { showAlbum(); });
  QObject::connect(menu_->addAction(QStringLiteral("About Pelorin...")), &QAction::triggered, menu_,
                   [this] { showAbout(); });
  menu_->addSeparator();
  QObject::connect(menu_->addAction(QStringLiteral("Quit")), &QAction::triggered, menu_,
                   [this] { window_.close(); });
  return *menu_;
}

void WindowMenu::open(const QPoint& globalPosition) {
  QMenu& shown = menu();
  if (shown.isVisible()) return;
  shown.popup(globalPosition);
}

void WindowMenu::showZoom(int zoom) {
  if (menu_) actions_.zoom.at(static_cast<std::size_t>(zoom - 1))->setChecked(true);
  if (album_) album_->setZoom(zoom);
}

void WindowMenu::showAlwaysOnTop(bool onTop) {
  if (menu_) actions_.alwaysOnTop->setChecked(onTop && platformKeepsOnTop());
}

void WindowMenu::showSoundTicked(bool ticked) {
  if (menu_) actions_.sound->setChecked(ticked);
}

AlbumWindow& WindowMenu::album() {
  if (!album_) {
    album_ = new AlbumWindow(&window_, cardSheet_, folder_.catchLog());
    album_->setWindowIcon(window_.windowIcon());
    album_->setZoom(host_.zoom());
  }
  return *album_;
}

void WindowMenu::showAlbum() {
  AlbumWindow& shown = album();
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
  if (album_ && album_->isVisible()) album_->refresh();
}

void WindowMenu::close() {
  if (album_) album_->close();
  if (about_) about_->close();
  if (menu_) menu_->close();
}

}  // namespace pelorin
