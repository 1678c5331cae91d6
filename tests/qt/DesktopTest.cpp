#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "front/pictures/PictureAssets.h"
#include "front/qt/AboutDialog.h"
#include "front/qt/AlbumWindow.h"
#include "front/qt/CardPicture.h"
#include "front/qt/Languages.h"
#include "front/qt/LoginStart.h"
#include "front/qt/PelorinWindow.h"
#include "tests/qt/WindowRig.h"
#include "tests/support/ScratchFolder.h"
#include "toolkit/SheetLayout.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pelorin {

using namespace qttest;

namespace {

QString qtPath(const fs::path& file) { return QString::fromStdU16String(file.u16string()); }

// The pixels of `image` in `area` that are not the ground's colour: the ink,
// its smoothed edges too.
int inkIn(const QImage& image, const QRect& area, QRgb ground) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) != ground;
  }
  return count;
}

// Moves the angler on to `phase` with the next tick, whose step sets its caption.
void stepTo(Rig& rig, AnglerPhase phase) {
  rig.angler().nextState = phase;
  rig.angler().delayTicks = 0;
  rig.window.deliver(&Form1::Timer1_Timer);
}

// The strip's own colour, where nothing is drawn: its top left pixel.
QRgb shownGround(CaptionStrip& strip) { return strip.grab().toImage().pixel(0, 0); }

QMessageBox* shownBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  }
  return nullptr;
}

void closeBoxes() {
  while (QMessageBox* box = shownBox()) box->close();
}

}  // namespace

// (No raw strings in this file: moc does not read them.)

// What the window offers a player who keeps it on the desktop: no frame, the
// keys, starting at login, the card's pictures, its languages and where the
// album opens. The tray, which needs a desktop with one, is TrayTest's.
class DesktopTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { pictures_ = loadPictureSet(); }
  void cleanup() { closeBoxes(); }

  // Without a frame, the strip above the scene shows each caption whole,
  // the bite's cue too, at every zoom: all of the text's ink, as the same
  // face draws it with room to spare, is in the strip, with room at its ends.
  void stripShowsTheWholeCaption_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("caption");
    for (int zoom = 1; zoom <= 4; ++zoom) {
      QTest::addRow("title %dx", zoom) << zoom << int(AnglerPhase::Idle) << "Pelorin";
      QTest::addRow("bite %dx", zoom) << zoom << int(AnglerPhase::Bite) << "★★ きたっ！ ★★";
      QTest::addRow("away %dx", zoom) << zoom << int(AnglerPhase::Away) << "○○ おでかけ ○○";
    }
  }
  void stripShowsTheWholeCaption() {
    QFETCH(int, zoom);
    QFETCH(int, phase);
    QFETCH(QString, caption);
    Rig rig(pictures_);
    rig.open(zoom);
    rig.window.setFrameless(true);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    stepTo(rig, AnglerPhase(phase));
    CaptionStrip& strip = rig.window.captionStrip();
    QCOMPARE(strip.caption(), caption);
    QCOMPARE(rig.window.windowTitle(), caption);
    QVERIFY(strip.isVisible());
    QCOMPARE(strip.geometry(), QRect(0, 0, 152 * zoom, CaptionStrip::kRows * zoom));
    QCOMPARE(rig.window.size(), QSize(152, 166 + CaptionStrip::kRows) * zoom);

    const QRgb ground = shownGround(strip);
    const QImage shown = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    const QRect text = strip.textArea();
    const QRect inShot(QPoint(qRound(text.left() * ratio), 0),
                       QPoint(qRound((text.right() + 1) * ratio) - 1, shown.height() - 1));
    // The same text in the same face, drawn alone on a ground wider than it.
    QImage alone(QSize(text.width() * 3, strip.height()) * ratio, QImage::Format_RGB32);
    alone.setDevicePixelRatio(ratio);
    alone.fill(Qt::black);
    {
      QPainter painter(&alone);
      painter.setPen(Qt::white);
      painter.setFont(strip.font());
      painter.drawText(QRect(0, 0, text.width() * 3, strip.height()), Qt::AlignCenter, caption);
    }
    const int drawn = inkIn(alone, alone.rect(), qRgb(0, 0, 0));
    const int inStrip = inkIn(shown, inShot, ground);
    QVERIFY2(drawn > 40 * zoom, qPrintable(QString::number(drawn)));
    QVERIFY2(std::abs(inStrip - drawn) <= drawn / 20,
             qPrintable(QStringLiteral("%1 of %2 pixels of ink").arg(inStrip).arg(drawn)));
    const int advance = QFontMetrics(strip.font()).horizontalAdvance(caption);
    QVERIFY2(advance + 4 * zoom <= text.width(),
             qPrintable(QStringLiteral("%1 wide in %2").arg(advance).arg(text.width())));
    // The text's ink stays off the columns at both ends of its area.
    const QRect leftEnd(inShot.left(), 0, 2 * zoom, shown.height());
    const QRect rightEnd(inShot.right() - 2 * zoom + 1, 0, 2 * zoom, shown.height());
    QCOMPARE(inkIn(shown, leftEnd, ground), 0);
    QCOMPARE(inkIn(shown, rightEnd, ground), 0);
  }

  // Remembered: the next start has no frame either, the item ticked; the
  // menu still opens with a right click on the strip, and framed again the
  // window loses its strip.
  void framelessIsRemembered() {
    const fs::path folder = freshFolder(testName());
    const fs::path ini = folder / "pelorin.ini";
    {
      Rig rig(pictures_, folder, ini);
      rig.openRestored();
      QVERIFY(!rig.window.frameless());
      QVERIFY(!rig.window.captionStrip().isVisible());
      rig.window.windowMenu().framelessAction().trigger();
      QVERIFY(rig.window.frameless());
      QVERIFY(test::contents(ini).find("frameless=true") != std::string::npos);
    }
    Rig rig(pictures_, folder, ini);
    rig.openRestored();
    QVERIFY(rig.window.frameless());
    QVERIFY(rig.window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(rig.window.windowMenu().framelessAction().isChecked());
    QVERIFY(rig.window.captionStrip().isVisible());
    QCOMPARE(rig.window.sceneOrigin(), QPoint(0, CaptionStrip::kRows));
    armForClick(rig.angler());
    QTest::mouseClick(rig.handle(), Qt::RightButton, {}, QPoint(50, 8));
    QTRY_VERIFY(rig.window.menu().isVisible());
    rig.window.menu().close();
    QVERIFY(!clicked(rig.angler()));
    rig.window.windowMenu().framelessAction().trigger();
    QVERIFY(!(rig.window.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!rig.window.captionStrip().isVisible());
    QCOMPARE(rig.window.size(), QSize(152, 166));
    QVERIFY(test::contents(ini).find("frameless=false") != std::string::npos);
  }

  // A drag of the strip moves the window (by hand where the window system
  // has no move of its own, as here) and is no click of the game; its close
  // box closes the window.
  void stripMovesAndCloses() {
    Rig rig(pictures_);
    rig.open(2);
    rig.window.setFrameless(true);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.window.move(100, 100);
    QTRY_COMPARE(rig.window.pos(), QPoint(100, 100));
    armForClick(rig.angler());
    CaptionStrip& strip = rig.window.captionStrip();
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseMove(&strip, QPoint(70, 30));
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(70, 30));
    if (strip.movedByHand()) QTRY_COMPARE(rig.window.pos(), QPoint(130, 120));
    QVERIFY(!clicked(rig.angler()));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.closeBox().center());
    QVERIFY(!rig.window.isVisible());
  }

  // Space, Return and the keypad's Enter click the scene: a press and a
  // release, so the click comes as the key goes up; a key held down gives
  // one click however long it repeats; with the view open they still click
  // the scene, but not while the list has the keys, nor with a modifier.
  void keysClickTheScene_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }
  void keysClickTheScene() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto send = [](QWidget& to, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                         bool repeat) {
      QKeyEvent event(type, key, mods, QString(), repeat);
      QApplication::sendEvent(&to, &event);
    };
    Rig rig(pictures_);
    rig.open(3);
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    const auto mods = Qt::KeyboardModifiers(modifiers);

    armForClick(rig.angler());
    send(rig.window, QEvent::KeyPress, key, mods, false);
    QVERIFY(!clicked(rig.angler()));
    for (int repeat = 0; repeat < 3; ++repeat) {
      send(rig.window, QEvent::KeyRelease, key, mods, true);
      send(rig.window, QEvent::KeyPress, key, mods, true);
    }
    QVERIFY(!clicked(rig.angler()));
    send(rig.window, QEvent::KeyRelease, key, mods, false);
    QVERIFY(clicked(rig.angler()));
    armForClick(rig.angler());
    send(rig.window, QEvent::KeyPress, key, mods | Qt::ControlModifier, false);
    send(rig.window, QEvent::KeyRelease, key, mods | Qt::ControlModifier, false);
    QVERIFY(!clicked(rig.angler()));

    rig.writeLog({3, 12});
    rig.window.deliver(&Form1::Image1_DblClick);
    armForClick(rig.angler());
    QTest::keyClick(&rig.window, Qt::Key(key), mods);
    QVERIFY(clicked(rig.angler()));
    QVERIFY(rig.viewOpen());
    rig.window.list1().setFocus();
    QTRY_VERIFY(rig.window.list1().hasFocus());
    armForClick(rig.angler());
    QTest::keyClick(&rig.window.list1(), Qt::Key(key), mods);
    QVERIFY(!clicked(rig.angler()));
  }

  // The whole game without a mouse: a fight scripted as the window tests
  // play one, every click of it Space.
  void spaceLandsAFish() {
    Rig rig(pictures_);
    rig.open(2);
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QVERIFY(landAFish(rig, [&] { QTest::keyClick(rig.handle(), Qt::Key_Space); }));
    std::vector<std::int16_t> logged;
    readCatchLog(rig.folder / "qelpin.dat",
                 [&](std::int16_t fish, std::string_view) { logged.push_back(fish); });
    QCOMPARE(logged, std::vector<std::int16_t>{rig.angler().fishIndex});
  }

  // The Exec line names the program quoted, whatever its path holds, as
  // desktops unquote it, and reads back as the same program.
  void desktopExecQuotesThePath_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("installed") << "/usr/games/pelorin"
                               << "\"/usr/games/pelorin\"";
    QTest::newRow("blanks and Japanese") << "/home/a b/ゲーム/pelorin"
                                         << "\"/home/a b/ゲーム/pelorin\"";
    QTest::newRow("quote, dollar, backquote")
        << "/tmp/\"q\" $HOME `x`/pelorin"
        << "\"/tmp/\\\\\"q\\\\\" \\\\$HOME \\\\`x\\\\`/pelorin\"";
    QTest::newRow("backslash") << "/tmp/back\\slash/pelorin"
                               << "\"/tmp/back\\\\\\\\slash/pelorin\"";
    QTest::newRow("percent") << "/tmp/100%/pelorin"
                             << "\"/tmp/100%%/pelorin\"";
  }
  void desktopExecQuotesThePath() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(desktopExec(program), exec);
    QCOMPARE(execProgram(exec), std::optional<QString>(program));
  }

  // "Start at login" shows whether the session starts this very program,
  // writes its entry when ticked and removes it when unticked; another
  // copy's entry, or one the desktop is told to leave alone, is no tick,
  // and a place that cannot be written is said, naming it.
  void startAtLoginFollowsTheEntry() {
    const fs::path folder = freshFolder(testName());
#ifdef _WIN32
    const QString program = QCoreApplication::applicationFilePath();
#else
    const QString program = qtPath(folder / "my games" / "pelorin");
    fs::create_directories(folder / "my games");
    test::writeFile(folder / "my games" / "pelorin", "");
#endif
    Rig rig(pictures_);
    rig.window.setLoginStart(LoginStart(program, folder / "autostart"));
    rig.open();
    QAction& item = rig.window.windowMenu().startAtLoginAction();
    rig.window.windowMenu().refresh();
    QVERIFY(!item.isChecked());
    item.trigger();
    rig.window.windowMenu().refresh();
    QVERIFY(item.isChecked());
    QVERIFY(rig.window.loginStart().enabled());
#ifdef _WIN32
    wchar_t command[1024] = {};
    DWORD bytes = sizeof command;
    QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                          L"Pelorin", RRF_RT_REG_SZ, nullptr, command, &bytes),
             LONG(ERROR_SUCCESS));
    QCOMPARE(QString::fromWCharArray(command),
             QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"'));
    item.trigger();
    rig.window.windowMenu().refresh();
    QVERIFY(!item.isChecked());
    bytes = sizeof command;
    QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                          L"Pelorin", RRF_RT_REG_SZ, nullptr, command, &bytes),
             LONG(ERROR_FILE_NOT_FOUND));
#else
    const fs::path entry = folder / "autostart" / PELORIN_APP_ID ".desktop";
    const QString text = QString::fromStdString(test::contents(entry));
    QVERIFY2(text.startsWith(QLatin1String("[Desktop Entry]\n")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("\nType=Application\n")));
    QVERIFY(text.contains(QLatin1String("\nExec=") + desktopExec(program) + QLatin1Char('\n')));
    item.trigger();
    QVERIFY(!fs::exists(entry));
    rig.window.windowMenu().refresh();
    QVERIFY(!item.isChecked());

    // Another copy's entry is that copy's: no tick, and ticking makes it ours.
    const std::string other = "[Desktop Entry]\nType=Application\nName=Pelorin\nExec=" +
                              desktopExec(QStringLiteral("/elsewhere/pelorin")).toStdString() +
                              "\n";
    test::writeFile(entry, other);
    rig.window.windowMenu().refresh();
    QVERIFY(!item.isChecked());
    item.trigger();
    QVERIFY(rig.window.loginStart().enabled());
    test::writeFile(entry, test::contents(entry) + "Hidden=true\n");
    QVERIFY(!rig.window.loginStart().enabled());

    // The folder cannot be made: a file stands in its place.
    fs::remove_all(folder / "autostart");
    test::writeFile(folder / "autostart", "not a folder");
    rig.window.windowMenu().refresh();
    QVERIFY(!item.isChecked());
    item.trigger();
    QTRY_VERIFY(shownBox() != nullptr);
    QVERIFY2(shownBox()->text().contains(qtPath(folder / "autostart")),
             qPrintable(shownBox()->text()));
    rig.window.windowMenu().refresh();
    QVERIFY(!item.isChecked());
#endif
  }

  // A saved card's name: the number and the name, whatever Windows refuses
  // in a file name made harmless.
  void cardFileNames_data() {
    QTest::addColumn<int>("fish");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("coelacanth") << 13 << "シーラカンス"
                                << "13 シーラカンス.png";
    QTest::newRow("brackets") << 5 << "ししゃも (子持ち)"
                              << "5 ししゃも (子持ち).png";
    QTest::newRow("refused signs") << 1 << "a/b\\c:d*e?f\"g<h>i|j"
                                   << "1 a-b-c-d-e-f-g-h-i-j.png";
    QTest::newRow("control") << 4 << "tab\there"
                             << "4 tab-here.png";
    QTest::newRow("dots at the end") << 2 << "dots..."
                                     << "2 dots.png";
    QTest::newRow("blank") << 3 << "  "
                           << "3.png";
  }
  void cardFileNames() {
    QFETCH(int, fish);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(cardFileName(fish, name), file);
  }

  // While the scene shows a card, the catch's or one opened from the log,
  // "Copy picture" and "Save picture..." give it at the window's zoom, each
  // pixel of the card sheet a zoom x zoom block, saved under the fish's
  // number and name; without a card they are not offered.
  void cardPicturesAtTheZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("fromTheLog");
    QTest::newRow("caught, 1x") << 1 << false;
    QTest::newRow("from the log, 3x") << 3 << true;
  }
  void cardPicturesAtTheZoom() {
    QFETCH(int, zoom);
    QFETCH(bool, fromTheLog);
    Rig rig(pictures_);
    rig.open(zoom);
    const std::int16_t fish = 13;
    if (fromTheLog) {
      rig.writeLog({3, fish});
      rig.window.deliver(&Form1::Image1_DblClick);
      rig.window.list1().setCurrentIndex(rig.window.list1Items().index(1));
      rig.window.deliver(&Form1::List1_DblClick);
    } else {
      rig.angler().fishIndex = fish;
      stepTo(rig, AnglerPhase::Caught);
    }
    rig.angler().delayTicks = 0;
    for (int tick = 0; tick < 3 && rig.angler().shownState != AnglerPhase::FishCard; ++tick) {
      rig.window.deliver(&Form1::Timer1_Timer);
    }
    QCOMPARE(rig.angler().shownState, AnglerPhase::FishCard);
    WindowMenu& menu = rig.window.windowMenu();
    menu.refresh();
    QVERIFY(menu.copyPictureAction().isVisible());
    QVERIFY(menu.savePictureAction().isVisible());

    QString proposed;
    menu.cards().chooseWith([&](QWidget*, const QString& name) {
      proposed = name;
      return qtPath(rig.folder) + QLatin1Char('/') + QFileInfo(name).fileName();
    });
    menu.savePictureAction().trigger();
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("13 シーラカンス.png"));
    const QImage saved(menu.cards().lastSaved());
    QVERIFY(!saved.isNull());
    expectCardAtZoom(saved, fish, zoom);
    menu.copyPictureAction().trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             saved.convertToFormat(QImage::Format_RGB32));

    stepTo(rig, AnglerPhase::Idle);
    menu.refresh();
    QVERIFY(!menu.copyPictureAction().isVisible());
    QVERIFY(!menu.savePictureAction().isVisible());
  }

  // The album's caught cards save at the window's zoom too, though the album
  // may show them smaller; a file that cannot be written is said, naming it.
  void albumCardsSaveAtTheZoom() {
    Rig rig(pictures_);
    rig.open(2);
    rig.writeLog({7});
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    QVERIFY(album.card(7).caught());
    CardKeeper& keeper = rig.window.windowMenu().cards();
    keeper.chooseWith([&](QWidget*, const QString& name) {
      return qtPath(rig.folder) + QLatin1Char('/') + QFileInfo(name).fileName();
    });
    album.savePicture(7);
    QCOMPARE(QFileInfo(keeper.lastSaved()).fileName(), cardFileName(7, fishName(7)));
    expectCardAtZoom(QImage(keeper.lastSaved()), 7, 2);

    QString nowhere = qtPath(rig.folder / "no such folder" / "card.png");
    keeper.chooseWith([&](QWidget*, const QString&) { return nowhere; });
    album.savePicture(7);
    QTRY_VERIFY(shownBox() != nullptr);
    QVERIFY2(shownBox()->text().contains(QDir::toNativeSeparators(nowhere)),
             qPrintable(shownBox()->text()));
  }

  // The album opens at the window's right where there is room, else at its
  // left; either way whole on the screen.
  void albumOpensBesideTheWindow() {
    Rig rig(pictures_);
    rig.open();
    const QRect room = rig.window.screen()->availableGeometry();
    rig.window.move(room.topLeft() + QPoint(10, 10));
    QTRY_COMPARE(rig.window.pos(), room.topLeft() + QPoint(10, 10));
    rig.window.showAlbum();
    AlbumWindow& album = rig.window.album();
    QVERIFY(QTest::qWaitForWindowExposed(&album));
    const auto whole = [&] { return room.contains(album.frameGeometry()); };
    QTRY_VERIFY(whole());
    if (rig.window.frameGeometry().right() + album.frameGeometry().width() <= room.right()) {
      QCOMPARE(album.frameGeometry().left(), rig.window.frameGeometry().right() + 1);
    }
    album.close();
    rig.window.move(room.right() - rig.window.frameGeometry().width() - 10, room.top() + 10);
    QTest::qWait(20);
    rig.window.showAlbum();
    QTRY_VERIFY(whole());
    if (album.frameGeometry().width() <= rig.window.frameGeometry().left() - room.left()) {
      QCOMPARE(album.frameGeometry().right(), rig.window.frameGeometry().left() - 1);
    }
  }

  // The system's languages choose the menu's: the first that is Japanese
  // or English; English for any other.
  void systemLanguageFromTheLocale_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<int>("language");
    QTest::newRow("ja-JP") << QStringList{"ja-JP", "ja"} << int(Language::Japanese);
    QTest::newRow("ja_JP") << QStringList{"ja_JP"} << int(Language::Japanese);
    QTest::newRow("English first") << QStringList{"en-US", "ja"} << int(Language::English);
    QTest::newRow("German, then Japanese") << QStringList{"de-DE", "ja"} << int(Language::Japanese);
    QTest::newRow("C") << QStringList{"C"} << int(Language::English);
    QTest::newRow("French") << QStringList{"fr-FR", "fr"} << int(Language::English);
    QTest::newRow("none") << QStringList{} << int(Language::English);
  }
  void systemLanguageFromTheLocale() {
    QFETCH(QStringList, languages);
    QFETCH(int, language);
    QCOMPARE(int(systemLanguage(languages)), language);
  }

  // The Language submenu switches the menu and the open windows at once,
  // Qt's own buttons too, and is remembered.
  void languageSubmenuSwitchesAtOnce() {
    const fs::path folder = freshFolder(testName());
    const fs::path ini = folder / "pelorin.ini";
    test::writeFile(ini, "[window]\nlanguage=en\n");
    {
      Rig rig(pictures_, folder, ini);
      rig.openRestored();
      WindowMenu& menu = rig.window.windowMenu();
      rig.writeLog({3});
      rig.window.showAlbum();
      rig.window.showAbout();
      QCOMPARE(menu.albumAction().text(), QStringLiteral("&Album..."));
      menu.languageAction(Language::Japanese).trigger();
      QTRY_COMPARE(menu.albumAction().text(), QStringLiteral("図鑑(&A)..."));
      QCOMPARE(menu.quitAction().text(), QStringLiteral("終了(&Q)"));
      QVERIFY(menu.languageAction(Language::Japanese).isChecked());
      QTRY_COMPARE(rig.window.album().windowTitle(), QStringLiteral("Pelorin 図鑑"));
      QTRY_COMPARE(rig.window.album().card(3).lines().value(0), QStringLiteral("釣った数 1"));
      QTRY_COMPARE(rig.window.about().windowTitle(), QStringLiteral("Pelorin について"));
      QVERIFY(rig.window.about().text().contains(QStringLiteral("釣果の記録: ")));
      // Debian's own Japanese for Qt's buttons (qt6-translations-l10n), from
      // Qt's folder or, as the Windows program has them, beside the program.
      QVERIFY(rig.window.translations().qtTextsFound());
      const auto* buttons = rig.window.about().findChild<QDialogButtonBox*>();
      QVERIFY(buttons);
      QTRY_COMPARE(buttons->button(QDialogButtonBox::Close)->text(), QStringLiteral("閉じる"));
      QVERIFY(test::contents(ini).find("language=ja") != std::string::npos);
    }
    {
      Rig rig(pictures_, folder, ini);
      rig.openRestored();
      WindowMenu& menu = rig.window.windowMenu();
      QCOMPARE(menu.albumAction().text(), QStringLiteral("図鑑(&A)..."));
      menu.languageAction(Language::English).trigger();
      QTRY_COMPARE(menu.albumAction().text(), QStringLiteral("&Album..."));
      QVERIFY(test::contents(ini).find("language=en") != std::string::npos);
      menu.languageAction(Language::System).trigger();
      QVERIFY(test::contents(ini).find("language=system") != std::string::npos);
    }
  }

  // With no choice of the user's, the menu speaks the system's language:
  // the test runs under LANG=ja_JP.UTF-8 and LANG=C, and is told which.
  void menuSpeaksTheSystemLanguage() {
    const QByteArray expected = qgetenv("PELORIN_EXPECTED_LANGUAGE");
    if (expected.isEmpty()) QSKIP("run with PELORIN_EXPECTED_LANGUAGE set (ja or en)");
    Rig rig(pictures_);
    rig.openRestored();
    WindowMenu& menu = rig.window.windowMenu();
    const bool japanese = expected == "ja";
    QCOMPARE(rig.window.translations().inUse(), japanese ? Language::Japanese : Language::English);
    QCOMPARE(menu.menu().actions().value(0)->text(),
             japanese ? QStringLiteral("ズーム(&Z)") : QStringLiteral("&Zoom"));
    QCOMPARE(menu.albumAction().text(),
             japanese ? QStringLiteral("図鑑(&A)...") : QStringLiteral("&Album..."));
    QVERIFY(menu.languageAction(Language::System).isChecked());
  }

 private:
  void expectCardAtZoom(const QImage& picture, int fish, int zoom) {
    const SheetRect cell = sheet_layout::card::kCard.cell(fish);
    const Picture& sheet = pictures_.fishCardSheet;
    QCOMPARE(picture.size(), QSize(cell.width, cell.height) * zoom);
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        const QRgb want = sheet.pixel(cell.x + x / zoom, cell.y + y / zoom) | 0xFF000000u;
        if (pixels.pixel(x, y) != want) {
          QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, the sheet has %4")
                               .arg(x)
                               .arg(y)
                               .arg(pixels.pixel(x, y), 8, 16)
                               .arg(want, 8, 16)));
        }
      }
    }
  }

  PictureSet pictures_;
};

}  // namespace pelorin

QTEST_MAIN(pelorin::DesktopTest)
#include "DesktopTest.moc"
