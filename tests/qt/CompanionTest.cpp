#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/file.h>
#endif

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchTally.h"
#include "front/pictures/PictureAssets.h"
#include "front/qt/AboutDialog.h"
#include "front/qt/AlbumWindow.h"
#include "front/qt/CommandLine.h"
#include "front/qt/PelorinWindow.h"
#include "front/qt/WindowSettings.h"
#include "runtime/RuntimeError.h"
#include "tests/qt/WindowRig.h"

namespace pelorin {

using namespace qttest;

namespace {

// Binary mode keeps carriage returns as they are in the file. A file that cannot be opened gives
// an empty string, so a search in it finds nothing and does not fail by itself.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on. The parent folder must exist already, and a failed write is not
// reported.
void writeText(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Separators are actions too and come out as empty texts, which a caller that wants the named
// items has to remove.
QStringList actionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) texts << action->text();
  return texts;
}

// Relies on the zoom submenu being the first action; if that action has no submenu the result is
// null, which menuHoldsItsItemsInOrder checks before using it.
QMenu* zoomMenu(QMenu& menu) { return menu.actions().value(0)->menu(); }

}  // namespace

class CompanionTest final : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test, so the pictures are loaded a single time and handed to each
  // Rig.
  void initTestCase() { pictures_ = loadPictureSet(); }

  // A right click anywhere in the window opens the menu, over the scene,
  // the hot spot, the list, the button and the check box alike, and never
  // is a click of the game.
  void rightClickOpensTheMenuAnywhere_data() {
    // The points are in unzoomed window units, 152 by 166, and rig.at turns them into places in
    // the window. The same points thus serve at 1x and at 3x.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("viewOpen");
    QTest::addColumn<int>("zoom");
    for (const int zoom : {1, 3}) {
      QTest::addRow("scene %dx", zoom) << QPoint(100, 60) << false << zoom;
      QTest::addRow("ticker %dx", zoom) << QPoint(75, 160) << false << zoom;
      QTest::addRow("hot spot %dx", zoom) << QPoint(16, 104) << false << zoom;
      QTest::addRow("list %dx", zoom) << QPoint(100, 60) << true << zoom;
      QTest::addRow("button %dx", zoom) << QPoint(80, 136) << true << zoom;
      QTest::addRow("check box %dx", zoom) << QPoint(130, 136) << true << zoom;
      QTest::addRow("hot spot's row under the list %dx", zoom) << QPoint(16, 120) << true << zoom;
    }
  }
  void rightClickOpensTheMenuAnywhere() {
    QFETCH(QPoint, at);
    QFETCH(bool, viewOpen);
    QFETCH(int, zoom);
    Rig rig(pictures_);
    rig.open(zoom);
    rig.writeLog({3});
    if (viewOpen) rig.window.deliver(&Form1::Image1_DblClick);
    // The snapshot follows the arming, so the arming itself does not count as a change; what is
    // compared later is only what the right click did.
    armForClick(rig.angler());
    const AnglerState before = rig.angler();
    const bool ticked = rig.window.check1().isChecked();
    QTest::mouseClick(rig.handle(), Qt::RightButton, {}, rig.at(at));
    // The menu may come up only after further events are handled, so its visibility is polled
    // rather than read once.
    QTRY_VERIFY(rig.window.menu().isVisible());
    QVERIFY(rig.angler() == before);
    QCOMPARE(rig.viewOpen(), viewOpen);
    QCOMPARE(rig.window.check1().isChecked(), ticked);
    rig.window.menu().close();
  }

  // The key and modifiers travel as plain ints, which need no registration as test data types, and
  // are turned back into Qt's types at the click.
  void menuKeyAndShiftF10OpenTheMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void menuKeyAndShiftF10OpenTheMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Rig rig(pictures_);
    rig.open();
    rig.window.activateWindow();
    // Activation is up to the window system and takes time; without the wait the key could arrive
    // before the window has the keyboard.
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QTest::keyClick(rig.handle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(rig.window.menu().isVisible());
    rig.window.menu().close();
    // F10 alone is no menu key.
    QTest::keyClick(rig.handle(), Qt::Key_F10);
    // Gives a menu that opens late the time to appear. Checked at once, the next line could pass
    // merely because nothing had happened yet.
    QTest::qWait(20);
    QVERIFY(!rig.window.menu().isVisible());
  }

  void menuHoldsItsItemsInOrder() {
    Rig rig(pictures_);
    rig.open(2);
    QMenu& menu = rig.window.menu();
    QStringList items = actionTexts(menu);
    items.removeAll(QString());
    QCOMPARE(items,
             (QStringList{"&Zoom", "Always on &top", "&Frameless", "Start at &login", "&Sound",
                          "Lan&guage", "&Catch log", "&Album...", "Cop&y picture",
                          "Sa&ve picture...", "A&bout Pelorin...", "&Hide to tray", "&Quit"}));
    // Those of a card, and the tray's, show only while there is one.
    rig.window.windowMenu().refresh();
    QVERIFY(!rig.window.windowMenu().copyPictureAction().isVisible());
    QVERIFY(!rig.window.windowMenu().savePictureAction().isVisible());
    QCOMPARE(rig.window.windowMenu().hideAction().isVisible(), rig.window.tray() != nullptr);
    QCOMPARE(actionTexts(rig.window.windowMenu().languageMenu()),
             (QStringList{"&System", "&English", "日本語(&J)"}));
    QVERIFY(zoomMenu(menu));
    QCOMPARE(actionTexts(*zoomMenu(menu)), (QStringList{"1x", "2x", "3x", "4x"}));
    int checked = 0;
    for (QAction* action : zoomMenu(menu)->actions()) checked += action->isChecked();
    QCOMPARE(checked, 1);
    QVERIFY(rig.window.zoomAction(2).isChecked());
    QVERIFY(rig.window.alwaysOnTopAction().isCheckable());
    QCOMPARE(rig.window.alwaysOnTopAction().isEnabled(), PelorinWindow::platformKeepsOnTop());
    QVERIFY(!rig.window.alwaysOnTopAction().isChecked());
    QVERIFY(rig.window.soundAction().isChecked());
  }

  // Each zoom item sets its zoom at once, and only its own item is checked.
  void zoomItemsSetTheZoom() {
    Rig rig(pictures_);
    rig.open();
    // The order goes up, down from 4 to 1 and up again, so the window has to shrink as well as
    // grow. At 3 the expected size is 456 by 498.
    for (const int zoom : {3, 4, 1, 2}) {
      rig.window.zoomAction(zoom).trigger();
      QCOMPARE(rig.window.zoom(), zoom);
      QCOMPARE(rig.window.size(), QSize(152 * zoom, 166 * zoom));
      for (int other = 1; other <= 4; ++other) {
        QCOMPARE(rig.window.zoomAction(other).isChecked(), other == zoom);
      }
    }
  }

  // The sound item and Check1 are one setting: either switches both, and
  // the bite hears the result.
  void soundItemIsCheck1() {
    Rig rig(pictures_);
    rig.open();
    QAction& sound = rig.window.soundAction();
    sound.trigger();
    QVERIFY(!sound.isChecked());
    QVERIFY(!rig.window.check1().isChecked());
    // Opens the view before the clicks at (130, 136), the place of the check box. From there the
    // setting goes on with the first click, off with the second, and on again with the last
    // trigger, and both sides are followed.
    rig.window.deliver(&Form1::Image1_DblClick);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.at({130, 136}));
    QVERIFY(rig.window.check1().isChecked());
    QVERIFY(sound.isChecked());
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.at({130, 136}));
    QVERIFY(!sound.isChecked());
    sound.trigger();
    QVERIFY(rig.window.check1().isChecked());
  }

  // Catch log is a double-click on the tackle box: the view opens and lists
  // the log, and the angler hears nothing of it.
  void catchLogItemOpensTheView() {
    Rig rig(pictures_);
    rig.open(2);
    rig.writeLog({3, 12, 5});
    const AnglerState before = rig.angler();
    QAction* item = &rig.window.windowMenu().catchLogAction();
    item->trigger();
    QVERIFY(rig.viewOpen());
    QCOMPARE(rig.window.list1Items().rowCount(), 3);
    QVERIFY(rig.angler() == before);
    rig.writeLog({0});
    item->trigger();
    QCOMPARE(rig.window.list1Items().rowCount(), 4);
  }

  // Changing window flags makes Qt hide a window, so switching the stacking has to show it again
  // at its old place and size. The test switches on and off to cover both ways.
  void alwaysOnTopKeepsTheWindowWhereItIs() {
    Rig rig(pictures_);
    rig.open(2);
    rig.window.move(120, 90);
    // Lets the move settle, since a window manager may adjust the position; the place read next is
    // the one that must be kept.
    QTest::qWait(20);
    const QPoint before = rig.window.pos();
    rig.window.alwaysOnTopAction().trigger();
    QVERIFY(rig.window.alwaysOnTop());
    QVERIFY(rig.window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(rig.window.windowFlags() & Qt::WindowCloseButtonHint);
    // The close button must survive the change of flags, and no minimise button may come in with
    // it.
    QVERIFY(!(rig.window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QTRY_VERIFY(rig.window.isVisible());
    QCOMPARE(rig.window.pos(), before);
    QCOMPARE(rig.window.size(), QSize(304, 332));
    rig.window.alwaysOnTopAction().trigger();
    QVERIFY(!(rig.window.windowFlags() & Qt::WindowStaysOnTopHint));
    QTRY_VERIFY(rig.window.isVisible());
  }

  // On a native Wayland connection the item says why it cannot work, and a
  // wish saved under X11 stays saved for the next X11 session.
  void alwaysOnTopNeedsX11() {
    // The wish is written to the file beforehand, so it reaches the window through the restoring
    // of settings and not through a click on the item.
    const fs::path folder = freshFolder(testName());
    writeText(folder / "pelorin.ini", "[window]\nzoom=1\nalwaysOnTop=true\n");
    Rig rig(pictures_, folder, folder / "pelorin.ini");
    rig.openRestored();
    QAction& item = rig.window.alwaysOnTopAction();
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QCOMPARE(PelorinWindow::platformKeepsOnTop(), !wayland);
    QCOMPARE(item.isEnabled(), !wayland);
    QCOMPARE(bool(rig.window.windowFlags() & Qt::WindowStaysOnTopHint), !wayland);
    QCOMPARE(item.isChecked(), !wayland);
    // Elsewhere the wish has simply been carried out, and the checks below concern only the item
    // that is disabled.
    if (!wayland) return;
    QVERIFY(item.toolTip().contains(QLatin1String("Wayland")));
    QVERIFY(rig.window.menu().toolTipsVisible());
    // Changing the zoom makes the settings be written again. The saved wish must still be in the
    // file although the item is now unchecked.
    rig.window.zoomAction(2).trigger();
    QVERIFY(fileText(folder / "pelorin.ini").find("alwaysOnTop=true") != std::string::npos);
  }

  void aboutNamesVersionLicenceAndFiles() {
    Rig rig(pictures_, fs::path("/somewhere/pelorin.ini"));
    rig.open();
    rig.window.windowMenu().aboutAction().trigger();
    QVERIFY(rig.window.about().isVisible());
    const QString text = rig.window.about().text();
    const auto full = [](const fs::path& file) {
      return QString::fromStdString(fs::absolute(file).lexically_normal().string());
    };
    QVERIFY2(text.contains(QStringLiteral("Pelorin 1.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("MIT licence")));
    const ProgramFolder& folder = rig.window.form().folder();
    for (const fs::path& file : {folder.messageFile(), folder.biteSound(), folder.catchLog()}) {
      QVERIFY2(fs::path(file).is_absolute(),
               qPrintable(QString::fromStdU16String(file.u16string())));
      QVERIFY2(text.contains(full(file)), qPrintable(text));
    }
    // (On Windows the drive and backslashes come with it.)
    QVERIFY2(text.contains(full("/somewhere/pelorin.ini")), qPrintable(text));
    // Relative folders come out whole too.
    const QString relative = aboutText(ProgramFolder{"games/pelorin"}, {});
    QVERIFY2(relative.contains(full("games/pelorin/qelpin.dat")), qPrintable(relative));
#ifndef _WIN32
    // A folder named in bytes that are no UTF-8 shows them as reports do.
    const QString odd = aboutText(ProgramFolder{"/games/caf\xe9"}, "/games/caf\xe9/pelorin.ini");
    QVERIFY2(odd.contains(QStringLiteral("Catch log: /games/caf\\xe9/qelpin.dat")),
             qPrintable(odd));
    QVERIFY2(odd.contains(QStringLiteral("Settings: /games/caf\\xe9/pelorin.ini")),
             qPrintable(odd));
#endif
  }

  void quitClosesEverything() {
    Rig rig(pictures_);
    rig.open();
    rig.window.showAlbum();
    rig.window.showAbout();
    QVERIFY(rig.window.album().isVisible());
    rig.window.windowMenu().quitAction().trigger();
    QVERIFY(!rig.window.isVisible());
    QVERIFY(!rig.window.album().isVisible());
    QVERIFY(!rig.window.about().isVisible());
  }

  // Zoom, stacking and place come back at the next start; a move is saved
  // once the window has come to rest, not at every step of a drag.
  void placementSurvivesARestart() {
    const fs::path folder = freshFolder(testName());
    const fs::path ini = folder / "pelorin.ini";
    {
      Rig rig(pictures_, folder, ini);
      rig.openRestored();
      QCOMPARE(rig.window.zoom(), 1);
      rig.window.zoomAction(2).trigger();
      rig.window.alwaysOnTopAction().trigger();
      QVERIFY(fileText(ini).find("zoom=2") != std::string::npos);
      QVERIFY(fileText(ini).find("alwaysOnTop=true") != std::string::npos);
      // Small steps, so that the window stays whole on the offscreen
      // platform's small screen at scale 2.
      for (int step = 0; step < 5; ++step) rig.window.move(20 + 10 * step, 10 + step);
      QVERIFY(rig.window.placementSavePending());
      QVERIFY(fileText(ini).find("x=60") == std::string::npos);
      QTRY_VERIFY(!rig.window.placementSavePending());
      QVERIFY(fileText(ini).find("x=60") != std::string::npos);
      QVERIFY(rig.settingReports.empty());
    }
    Rig rig(pictures_, folder, ini);
    rig.openRestored();
    QCOMPARE(rig.window.zoom(), 2);
    QCOMPARE(rig.window.size(), QSize(304, 332));
    QVERIFY(rig.window.alwaysOnTop());
    QVERIFY(rig.window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(rig.window.alwaysOnTopAction().isChecked());
    QVERIFY(rig.window.zoomAction(2).isChecked());
    QCOMPARE(rig.window.pos(), QPoint(60, 14));
    // The catch log is none of the settings' business.
    QVERIFY(!fs::exists(folder / "qelpin.dat"));
  }

  // A saved place keeps all of the window on a screen: one partly off comes
  // back onto it just far enough, one on no screen now (a monitor gone) goes
  // to the middle of the primary screen, one on it stays. With nothing saved
  // the window starts at the bottom right of the primary screen.
  void placeOffEveryScreenComesBack_data() {
    QTest::addColumn<std::optional<QPoint>>("saved");
    QTest::addColumn<QString>("where");
    const auto at = [](int x, int y) { return std::optional<QPoint>(QPoint(x, y)); };
    QTest::newRow("far right and down") << at(5000, 5000) << "middle";
    QTest::newRow("left of every screen") << at(-3000, 200) << "middle";
    QTest::newRow("above every screen") << at(100, -900) << "middle";
    QTest::newRow("corner just off") << at(-140, -150) << "onto";
    QTest::newRow("partly off the left") << at(-60, 20) << "onto";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("a sliver above the bottom") << at(100, screen.bottom() - 20) << "onto";
    QTest::newRow("on the screen") << at(30, 40) << "kept";
    QTest::newRow("nothing saved") << std::optional<QPoint>() << "bottom right";
  }
  void placeOffEveryScreenComesBack() {
    QFETCH(std::optional<QPoint>, saved);
    QFETCH(QString, where);
    const fs::path folder = freshFolder(testName());
    std::string ini = "[window]\nzoom=1\n";
    if (saved)
      ini += "x=" + std::to_string(saved->x()) + "\ny=" + std::to_string(saved->y()) + "\n";
    writeText(folder / "pelorin.ini", ini);
    Rig rig(pictures_, folder, folder / "pelorin.ini");
    rig.openRestored();
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = rig.window.frameGeometry();
    QVERIFY2(primary.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(frame.width())
                                                     .arg(frame.height())));
    if (where == "kept") QCOMPARE(rig.window.pos(), *saved);
    // In the middle, give or take the frame that a window manager adds later.
    if (where == "middle") QVERIFY((frame.center() - primary.center()).manhattanLength() <= 24);
    // Just far enough: an edge of the screen, and the other coordinate kept.
    if (where == "onto") {
      QVERIFY(frame.left() == primary.left() || frame.top() == primary.top() ||
              frame.bottom() == primary.bottom());
      QVERIFY(frame.left() == std::max(saved->x(), primary.left()) ||
              frame.top() ==
                  std::clamp(saved->y(), primary.top(), primary.bottom() - frame.height() + 1));
    }
    if (where == "bottom right") QCOMPARE(frame.bottomRight(), primary.bottomRight());
    QVERIFY(rig.settingReports.empty());
  }

  // Whatever is wrong with the settings file, the program starts with the
  // defaults, says what is wrong naming the file, plays and lands a fish;
  // changing the zoom afterwards saves, or reports once why it cannot: a
  // damaged file is kept beside it first, and that is said; a file that is no
  // file, or cannot be read, was said to be left alone at the start.
  void damagedSettingsMeanDefaults_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<int>("savingReports");
    QTest::addColumn<bool>("writable");
    QTest::newRow("damaged") << "damaged" << true << 1 << true;
    QTest::newRow("empty") << "empty" << false << 0 << true;
    QTest::newRow("binary") << "binary" << true << 1 << true;
    QTest::newRow("folder in place") << "folder" << true << 0 << false;
    QTest::newRow("no folder can be made") << "blocked" << false << 1 << false;
    QTest::newRow("values out of range") << "values" << true << 0 << true;
#ifndef _WIN32
    // Named pipes and permission bits, which Windows has not.
    QTest::newRow("named pipe") << "pipe" << true << 0 << false;
    if (geteuid() != 0) {
      QTest::newRow("unreadable") << "unreadable" << true << 0 << false;
      QTest::newRow("unwritable folder") << "unwritable" << false << 1 << false;
    }
#endif
  }
  void damagedSettingsMeanDefaults() {
    QFETCH(QString, kind);
    QFETCH(bool, reported);
    QFETCH(int, savingReports);
    QFETCH(bool, writable);
    const fs::path folder = freshFolder(testName());
    fs::path ini = folder / "config" / "pelorin.ini";
    fs::create_directories(ini.parent_path());
    if (kind == "damaged") {
      writeText(ini, "[window\nzoom=3\nalwaysOnTop=true\nx=5\ny=5\n");
    } else if (kind == "empty") {
      writeText(ini, "");
    } else if (kind == "binary") {
      std::string bytes;
      for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
      writeText(ini, bytes);
    } else if (kind == "folder") {
      fs::create_directories(ini / "inside");
    } else if (kind == "blocked") {
      // The settings' folder is a file, so nothing can go in it, for anyone.
      fs::remove_all(ini.parent_path());
      writeText(ini.parent_path(), "a file where the folder goes");
    } else if (kind == "values") {
      writeText(ini, "[window]\nzoom=9\nalwaysOnTop=maybe\nx=abc\ny=12\n");
#ifndef _WIN32
    } else if (kind == "pipe") {
      QCOMPARE(mkfifo(ini.c_str(), 0644), 0);
#endif
    } else if (kind == "unreadable") {
      writeText(ini, "[window]\nzoom=3\n");
      fs::permissions(ini, fs::perms::none);
    } else if (kind == "unwritable") {
      fs::permissions(ini.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    Rig rig(pictures_, folder, ini);
    rig.openRestored();
    QCOMPARE(rig.window.zoom(), 1);
    QVERIFY(!rig.window.alwaysOnTop());
    QVERIFY(!rig.window.placement().position);
    QCOMPARE(rig.settingReports.empty(), !reported);
    for (const std::string& report : rig.settingReports) {
      QVERIFY2(report.find(reportedName(ini)) != std::string::npos, report.c_str());
    }
    const std::size_t readReports = rig.settingReports.size();

    QVERIFY(landAFish(rig));
    QVERIFY(rig.fatalReports.empty());
    std::vector<std::int16_t> logged;
    readCatchLog(rig.folder / "qelpin.dat",
                 [&](std::int16_t fish, std::string_view) { logged.push_back(fish); });
    QCOMPARE(logged.size(), std::size_t{1});
    QCOMPARE(logged[0], rig.angler().fishIndex);

    rig.window.setZoom(2);
    rig.window.setZoom(3);
    rig.window.setAlwaysOnTop(true);
    QCOMPARE(rig.window.zoom(), 3);
    QCOMPARE(rig.settingReports.size(), readReports + static_cast<std::size_t>(savingReports));
    for (const std::string& report : rig.settingReports) {
      QVERIFY2(report.find(reportedName(ini)) != std::string::npos, report.c_str());
    }
    if (writable) {
      // Written anew; a file that could not be read is kept beside it.
      QVERIFY(fileText(ini).find("zoom=3") != std::string::npos);
      fs::path aside = ini;
      aside += ".damaged";
      QCOMPARE(fs::exists(aside), kind == "damaged" || kind == "binary");
    }
#ifndef _WIN32
    if (kind == "pipe") QVERIFY(fs::is_fifo(ini));
#endif
    if (kind == "unwritable") fs::permissions(ini.parent_path(), fs::perms::owner_all);
  }

  // The choice goes by comparing folders: when the data folder is the program's own, the settings
  // go there too, otherwise into the config folder. Only paths are worked out, so none of these
  // folders has to exist.
  void settingsLiveBesideAPortableProgram() {
    const fs::path program = "/opt/pelorin";
    const fs::path config = "/home/someone/.config/pelorin";
    QCOMPARE(settingsFile(ProgramFolder{program}, program, config), program / "pelorin.ini");
    const ProgramFolder installed{"/home/someone/.local/share/pelorin", "/usr/share/pelorin",
                                  "/usr/share/pelorin"};
    QCOMPARE(settingsFile(installed, "/usr/bin", config), config / "pelorin.ini");
  }

  // The album from a log as a user may leave it: counts and first and last
  // landing of each fish, silhouettes and question marks for the others, and
  // the kinds and catches above; a number of no fish counts among the
  // catches, as the view lists it.
  void albumCountsTheLog() {
    Rig rig(pictures_);
    rig.open();
    const auto line = [&](int fish, const char* when) {
      return " " + std::to_string(fish) + " " + when + " " +
             rig.window.form().fishCatalog().names[static_cast<std::size_t>(fish)].toBytes() +
             "\r\n";
    };
    writeText(rig.folder / "qelpin.dat", line(3, "01/04 15:07") + line(12, "02/01 08:30") +
                                             " 3           05/06 07:08 by hand\r\n" +
                                             " 20 05/07 09:00 no fish of ours\r\n" +
                                             line(3, "12/20 10:03") + line(0, "12/31 23:59"));
    rig.window.windowMenu().albumAction().trigger();
    AlbumWindow& album = rig.window.album();
    QVERIFY(album.isVisible());
    QCOMPARE(album.windowTitle(), QStringLiteral("Pelorin album"));
    QCOMPARE(album.summary(), QStringLiteral("3 of 16 kinds found, 6 catches in all"));
    // The window's words, which it translates, are the page's in English.
    QCOMPARE(album.summary(), QString::fromStdString(albumSummary(album.tally())));
    for (int fish = 0; fish < AlbumWindow::kCards; ++fish) {
      QStringList lines;
      for (const std::string& line : albumCardLines(album.tally().fish.at(std::size_t(fish)))) {
        lines << QString::fromStdString(line);
      }
      QCOMPARE(album.card(fish).lines(), lines);
    }
    QVERIFY(album.card(3).caught());
    QCOMPARE(album.card(3).lines(),
             (QStringList{"caught 3 times", "first  01/04 15:07", "last   12/20 10:03"}));
    QCOMPARE(album.card(12).lines(),
             (QStringList{"caught once", "first  02/01 08:30", "last   02/01 08:30"}));
    QVERIFY(album.card(0).caught());
    const Picture& sheet = pictures_.fishCardSheet;
    for (int fish = 0; fish < AlbumWindow::kCards; ++fish) {
      const bool caught = fish == 0 || fish == 3 || fish == 12;
      QCOMPARE(album.card(fish).caught(), caught);
      const QImage card = fishCard(sheet, fish);
      QCOMPARE(album.card(fish).picture(), caught ? card : cardSilhouette(card));
      if (!caught) QCOMPARE(album.card(fish).lines(), QStringList{"？？？"});
    }
    // What the card shows on the screen is its picture in whole blocks.
    for (const int fish : {3, 5}) {
      const QImage shown = album.card(fish).grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QImage& picture = album.card(fish).picture();
      const int ratio = static_cast<int>(std::lround(album.card(fish).devicePixelRatioF()));
      for (const QPoint p : {QPoint(10, 10), QPoint(70, 60), QPoint(140, 130)}) {
        QCOMPARE(shown.pixel((3 + p.x()) * ratio, (3 + p.y()) * ratio), picture.pixel(p));
      }
    }
  }

  // With no catch log, and with an empty one, the album counts nothing and
  // says so in words: "0 catches", as any count but one.
  void albumWithoutCatches() {
    Rig rig(pictures_);
    rig.open();
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    QVERIFY(!fs::exists(rig.folder / "qelpin.dat"));
    QCOMPARE(album.summary(), QStringLiteral("0 of 16 kinds found, 0 catches in all"));
    writeText(rig.folder / "qelpin.dat", "");
    album.refresh();
    QCOMPARE(album.summary(), QStringLiteral("0 of 16 kinds found, 0 catches in all"));
    for (int fish = 0; fish < AlbumWindow::kCards; ++fish) QVERIFY(!album.card(fish).caught());
  }

  // Each silhouette is made from its card: the frame as it is, the drawing
  // one dark colour exactly where the card's drawing is, the rest of the
  // card, lettering included, one dimmed background.
  void silhouettesComeFromTheCards() {
    std::vector<QImage> shapes;
    for (int fish = 0; fish < AlbumWindow::kCards; ++fish) {
      const QImage card = fishCard(pictures_.fishCardSheet, fish);
      QCOMPARE(card.size(), QSize(144, 136));
      const QImage shape = cardSilhouette(card);
      QCOMPARE(shape.size(), card.size());
      // Pixel (3, 3) lies just inside the frame and stands for the card's background, in the card
      // and in its silhouette alike.
      const QRgb background = card.pixel(3, 3);
      const QRgb dim = shape.pixel(3, 3);
      // The added 1 leaves room for rounding: a background of grey 255 may become 128 at most.
      QVERIFY(qGray(dim) <= qGray(background) / 2 + 1);
      QRgb ink = 0;
      int drawn = 0;
      for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
          // The frame is one pixel wide at the left and top and two at the right and bottom of the
          // 144 by 136 card.
          const bool frame = x == 0 || y == 0 || x >= 142 || y >= 134;
          if (frame) {
            QCOMPARE(shape.pixel(x, y), card.pixel(x, y));
            continue;
          }
          // From row 102 down is the lettering, which must vanish into the dimmed background even
          // where its pixels differ from the card's background.
          const bool drawing = y < 102 && card.pixel(x, y) != background;
          if (!drawing) {
            QCOMPARE(shape.pixel(x, y), dim);
            continue;
          }
          // The first pixel of the drawing sets the colour that the others must then match, so no
          // particular colour is prescribed here.
          if (drawn++ == 0) ink = shape.pixel(x, y);
          QCOMPARE(shape.pixel(x, y), ink);
        }
      }
      // Makes sure a drawing was found at all; with none, the checks on the ink would have nothing
      // to compare.
      QVERIFY2(drawn > 500, qPrintable(QString::number(fish)));
      QVERIFY(qGray(ink) < 48);
      QVERIFY(qGray(dim) - qGray(ink) >= 24);
      // Each shape is compared with those made before it, so no two fishes may share a silhouette.
      for (const QImage& other : shapes) QVERIFY(other != shape);
      shapes.push_back(shape);
    }
  }

  // A fish landed while the album is open shows in it at once.
  void landedFishAppearsInTheOpenAlbum() {
    Rig rig(pictures_);
    rig.open(2);
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    QCOMPARE(album.zoom(), 2);
    QCOMPARE(album.tally().catches, 0);
    QVERIFY(landAFish(rig, QPoint(100, 60)));
    const int fish = rig.angler().fishIndex;
    QCOMPARE(album.tally().catches, 1);
    QVERIFY(album.card(fish).caught());
    QCOMPARE(album.card(fish).lines().value(1), QStringLiteral("first  01/04 15:07"));
    QCOMPARE(album.summary(), QStringLiteral("1 of 16 kinds found, 1 catch in all"));
  }

#ifndef _WIN32
  // A fish landed while another program holds the catch log's lock: the
  // game plays on with its own captions, a notice over the scene says that
  // the catch waits, and it is written, and shows in the open album, as soon
  // as the lock is let go; then the notice goes.
  void catchWaitsForALockedLog() {
    Rig rig(pictures_);
    rig.open(2);
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    const fs::path log = rig.folder / "qelpin.dat";
    writeText(log, "");
    const int holder = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    QCOMPARE(flock(holder, LOCK_EX), 0);
    QVERIFY(landAFish(rig));
    const QLabel* notice = rig.window.waitingCatches().notice();
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->text(), QStringLiteral("1 catch not logged yet"));
    QVERIFY(QRect(QPoint(), rig.window.size()).contains(notice->geometry()));
    QCOMPARE(rig.window.windowTitle(),
             QString::fromStdString(rig.window.form().caption().toUtf8()));
    QCOMPARE(fileText(log), std::string());
    QCOMPARE(album.tally().catches, 0);
    if (const char* shot = std::getenv("PELORIN_SHOT_WAITING")) rig.window.grab().save(shot);
    for (int tick = 0; tick < 5; ++tick) rig.window.deliver(&Form1::Timer1_Timer);
    QVERIFY(rig.window.waitingCatches().notice() != nullptr);

    flock(holder, LOCK_UN);
    close(holder);
    rig.window.deliver(&Form1::Timer1_Timer);
    QVERIFY(rig.window.waitingCatches().notice() == nullptr);
    QCOMPARE(album.tally().catches, 1);
    const std::int16_t fish = rig.angler().fishIndex;
    QVERIFY(album.card(fish).caught());
    std::vector<std::int16_t> logged;
    readCatchLog(log, [&](std::int16_t index, std::string_view) { logged.push_back(index); });
    QCOMPARE(logged, std::vector<std::int16_t>{fish});
  }

  // Closing while a catch still waits asks first, in a dialog: to keep
  // playing keeps the window; to close anyway closes it and puts the record
  // on standard error, to be added by hand. A lock let go by then has the
  // catch written at the closing, and nothing is asked.
  void closingWithACatchWaiting() {
    Rig rig(pictures_);
    rig.open();
    const fs::path log = rig.folder / "qelpin.dat";
    writeText(log, "");
    int holder = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    QCOMPARE(flock(holder, LOCK_EX), 0);
    QVERIFY(landAFish(rig));
    const std::int16_t fish = rig.angler().fishIndex;
    QString asked;
    QTimer::singleShot(200, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text();
      if (const char* shot = std::getenv("PELORIN_SHOT_WAITING_QUESTION")) box->grab().save(shot);
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("Keep playing")) button->click();
      }
    });
    rig.window.close();
    QVERIFY(rig.window.isVisible());
    QVERIFY2(asked.startsWith(QStringLiteral("1 catch is not in the catch log yet")),
             qPrintable(asked));
    const std::string record =
        " " + std::to_string(fish) + " 01/04 15:07 " +
        rig.window.form().fishCatalog().names[static_cast<std::size_t>(fish)].toUtf8();
    QVERIFY2(asked.contains(QString::fromStdString(record)), qPrintable(asked));

    std::ostringstream said;
    std::streambuf* standardError = std::cerr.rdbuf(said.rdbuf());
    rig.window.waitingCatches().askWith([](std::size_t, const QString&) { return true; });
    rig.window.close();
    std::cerr.rdbuf(standardError);
    QVERIFY(!rig.window.isVisible());
    QVERIFY2(
        said.str().find(": not written, as another program holds its lock (add it by hand): \"" +
                        record + "\"\n") != std::string::npos,
        said.str().c_str());
    QCOMPARE(fileText(log), std::string());
    flock(holder, LOCK_UN);
    close(holder);

    // Let go before the closing.
    Rig again(pictures_);
    again.open();
    const fs::path otherLog = again.folder / "qelpin.dat";
    writeText(otherLog, "");
    holder = open(otherLog.c_str(), O_RDONLY | O_CLOEXEC);
    QCOMPARE(flock(holder, LOCK_EX), 0);
    QVERIFY(landAFish(again));
    flock(holder, LOCK_UN);
    close(holder);
    bool askedAgain = false;
    again.window.waitingCatches().askWith([&](std::size_t, const QString&) {
      askedAgain = true;
      return true;
    });
    again.window.close();
    QVERIFY(!askedAgain);
    QVERIFY(!again.window.isVisible());
    QVERIFY(fileText(otherLog).find(" 01/04 15:07 ") != std::string::npos);
  }
#endif

  // The arrow keys move the focus from card to card, row and column, and
  // stop at the edges; the focused card shows it. Escape closes the album.
  void albumKeyboard() {
    Rig rig(pictures_);
    rig.open();
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    QVERIFY(QTest::qWaitForWindowExposed(&album));
    album.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&album));
    QCOMPARE(album.focusedCard(), 0);
    // Each pair is a key and the card focused after it. The cards stand in rows of four, so Down
    // from 1 leads to 5 and Up from 11 would lead to 7. A number that repeats is a move stopped at
    // an edge, such as Down from 13.
    const std::pair<Qt::Key, int> moves[] = {
        {Qt::Key_Right, 1}, {Qt::Key_Down, 5},   {Qt::Key_Down, 9},   {Qt::Key_Down, 13},
        {Qt::Key_Down, 13}, {Qt::Key_Right, 14}, {Qt::Key_Right, 15}, {Qt::Key_Right, 15},
        {Qt::Key_Up, 11},   {Qt::Key_Left, 10},  {Qt::Key_Up, 6},     {Qt::Key_Up, 2},
        {Qt::Key_Up, 2},    {Qt::Key_Left, 1},   {Qt::Key_Left, 0},   {Qt::Key_Left, 0}};
    for (const auto& [key, card] : moves) {
      QTest::keyClick(album.windowHandle(), key);
      QCOMPARE(album.focusedCard(), card);
    }
    // Point (1, 1) lies in the border around the picture, where the focus is shown in the
    // palette's highlight colour.
    const auto frameColour = [&](int card) {
      return album.card(card).grab().toImage().pixelColor(1, 1);
    };
    QCOMPARE(frameColour(0), album.palette().color(QPalette::Highlight));
    QVERIFY(frameColour(1) != album.palette().color(QPalette::Highlight));

    QTest::keyClick(album.windowHandle(), Qt::Key_Escape);
    QVERIFY(!album.isVisible());
    QVERIFY(rig.window.isVisible());
  }

  // The album fits the screen whole: at a zoom too large for it, its cards
  // come down to the largest that fits; where even 1x does not, it scrolls,
  // and the focus brings its card into sight. Its first row shows whole.
  void albumFitsTheScreen() {
    Rig rig(pictures_);
    rig.open(4);
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    QVERIFY(QTest::qWaitForWindowExposed(&album));
    const QRect room = album.screen()->availableGeometry();
    QCOMPARE(album.zoom(), 4);
    QVERIFY(room.contains(album.frameGeometry()));
    int fitting = 1;
    for (int zoom = 4; zoom > 1 && fitting == 1; --zoom) {
      if (room.width() >= album.wholeSizeAt(zoom).width() &&
          room.height() >= album.wholeSizeAt(zoom).height()) {
        fitting = zoom;
      }
    }
    QCOMPARE(album.cardZoom(), fitting);
    QCOMPARE(album.card(0).size(), QSize(150, 184) * fitting);
    // The first row at its whole height, as much of it across as the
    // screen's width allows, its first card whole.
    const QWidget* viewport = album.scrollArea().viewport();
    const QRect first = album.card(0).geometry().translated(album.scrollArea().widget()->pos());
    QVERIFY(QRect(QPoint(), viewport->size()).contains(first));
    if (album.wholeSizeAt(1).width() <= room.width()) {
      QVERIFY(
          QRect(QPoint(), viewport->size())
              .contains(album.card(3).geometry().translated(album.scrollArea().widget()->pos())));
    }
    if (album.wholeSizeAt(1).height() > room.height()) {
      album.moveFocus(0, 3, 3);
      QCOMPARE(album.focusedCard(), 15);
      QVERIFY(album.scrollArea().verticalScrollBar()->value() > 0);
    }
    rig.window.setZoom(1);
    QCOMPARE(album.zoom(), 1);
    QCOMPARE(album.card(0).size(), QSize(150, 184));
  }

  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("unknown");
    using A = CommandLine::Action;
    QTest::newRow("none") << QStringList{} << int(A::Run) << "";
    QTest::newRow("help") << QStringList{"--help"} << int(A::Help) << "";
    QTest::newRow("h") << QStringList{"-h"} << int(A::Help) << "";
    QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << "";
    QTest::newRow("unknown") << QStringList{"--zoom=3"} << int(A::Misuse) << "--zoom=3";
    QTest::newRow("a word") << QStringList{"file.mes"} << int(A::Misuse) << "file.mes";
    QTest::newRow("a lone dash") << QStringList{"-"} << int(A::Misuse) << "-";
    QTest::newRow("Qt's platform") << QStringList{"-platform", "xcb"} << int(A::Run) << "";
    QTest::newRow("Qt's platform, two dashes")
        << QStringList{"--platform=offscreen"} << int(A::Run) << "";
    QTest::newRow("Qt's style") << QStringList{"-style=fusion", "-reverse"} << int(A::Run) << "";
    QTest::newRow("Qt's option without its value")
        << QStringList{"-display"} << int(A::Misuse) << "-display (without its value)";
    QTest::newRow("value that looks like ours")
        << QStringList{"-qwindowtitle", "--version"} << int(A::Run) << "";
    QTest::newRow("after Qt's options")
        << QStringList{"-platform", "xcb", "--version"} << int(A::Version) << "";
    QTest::newRow("unknown before help")
        << QStringList{"--bogus", "--help"} << int(A::Misuse) << "--bogus";
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, unknown);
    std::vector<std::string> owned{"pelorin"};
    for (const QString& argument : arguments) owned.push_back(argument.toStdString());
    std::vector<const char*> argv;
    argv.reserve(owned.size());
    for (const std::string& argument : owned) argv.push_back(argument.c_str());
    const CommandLine line = readCommandLine(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(int(line.action), action);
    QCOMPARE(QString::fromStdString(line.unknown), unknown);
  }

 private:
  // Empty until initTestCase has run, which Qt Test does before any other slot.
  PictureSet pictures_;
};

}  // namespace pelorin

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(pelorin::CompanionTest)
#include "CompanionTest.moc"
