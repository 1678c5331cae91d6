#pragma once

#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catchlog/CatchLog.h"
#include "front/qt/PelorinWindow.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScratchFolder.h"
#include "toolkit/Layout.h"

// The real window on a program folder of its own, for the offscreen tests.
namespace pelorin::qttest {

namespace fs = std::filesystem;

inline QRect rectOf(const ControlRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// Each scale runs in a folder of its own, so the runs may go in parallel.
inline fs::path freshFolder(const QString& name) {
  return test::withDefaultMessages(
      test::scratchFolder("scale" + qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString() +
                          "/" + name.toStdString()));
}

inline QString testName() {
  QString name = QString::fromLatin1(QTest::currentTestFunction());
  if (const char* tag = QTest::currentDataTag()) {
    name += QLatin1Char('-') + QString::fromLatin1(tag).replace(QLatin1Char(' '), QLatin1Char('_'));
  }
  return name;
}

// The window shown, with its timers stopped: the test delivers the ticks it
// wants.
struct Rig {
  explicit Rig(const PictureSet& pictures, const fs::path& settingsFile = {})
      : Rig(pictures, freshFolder(testName()), settingsFile) {}
  Rig(const PictureSet& pictures, const fs::path& programFolder, const fs::path& settingsFile)
      : folder(programFolder),
        window(
            Runtime{clock, random, ProgramFolder{folder}}, pictures,
            [this](const std::string& report) { fatalReports.push_back(report); },
            settingsFile.empty() ? WindowSettings()
                                 : WindowSettings(settingsFile, [this](const std::string& line) {
                                     settingReports.push_back(line);
                                   })) {
    random.fixSeed(7);
  }

  void open(int zoom = 1) {
    window.load();
    window.setZoom(zoom);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  // As the program starts: zoom, stacking and place from the settings.
  void openRestored() {
    window.load();
    window.restorePlacement();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  QWindow* handle() { return window.windowHandle(); }
  AnglerState& angler() { return window.form().anglerState(); }
  void writeLog(const std::vector<std::int16_t>& fish) {
    std::ofstream log(folder / "qelpin.dat", std::ios::binary | std::ios::app);
    for (const std::int16_t index : fish) {
      log << catchRecordLine(
          index, window.form().fishCatalog().names[static_cast<std::size_t>(index)], clock.now());
    }
  }
  bool viewOpen() {
    if (!window.viewMade()) return false;
    const bool open = window.list1().isVisible();
    if (window.command1().isVisible() != open || window.check1().isVisible() != open) {
      qWarning("the view's three controls disagree");
    }
    return open;
  }
  QPoint rowCentre(int row) {
    const QRect rect = window.list1().visualRect(window.list1Items().index(row));
    return window.list1().viewport()->mapTo(&window, rect.center());
  }
  // Where scene pixel p lies in the window: the top left or the bottom right
  // device-independent pixel of its block, below the strip of a window
  // without a frame.
  QPoint at(QPoint scene, bool farCorner = false) const {
    const int z = window.zoom();
    return window.sceneOrigin() + scene * z + (farCorner ? QPoint(z - 1, z - 1) : QPoint());
  }

  test::FixedClock clock;
  RandomSource random;
  fs::path folder;
  std::vector<std::string> fatalReports;
  std::vector<std::string> settingReports;
  PelorinWindow window;
};

// A state in which any click on the window shows: nothing on the line, a
// long delay, the girl idle. A click makes her reel in at once.
inline void armForClick(AnglerState& angler) {
  angler.shownState = AnglerPhase::Idle;
  angler.nextState = AnglerPhase::Bored;
  angler.delayTicks = 50;
  angler.fightLevel = 0;
}

inline bool clicked(const AnglerState& angler) {
  return angler.nextState == AnglerPhase::Reel1 && angler.delayTicks == 0;
}

// Plays until a fish is landed and appended, as a user would: a bite is
// hooked with a click, and the line pulled with a click whenever its tension
// allows it, one tick between clicks; a fish that gets away is followed by
// the next bite. Whether the catch was in within `ticks`. `click` makes the
// click: by default one of the mouse at `scene`.
inline bool landAFish(Rig& rig, const std::function<void()>& click, int ticks = 2000) {
  for (int tick = 0; tick < ticks; ++tick) {
    const AnglerState& state = rig.angler();
    if (state.shownState == AnglerPhase::Caught) return true;
    if (state.fightLevel == 0 && state.shownState != AnglerPhase::Bite &&
        state.nextState != AnglerPhase::Bite) {
      rig.angler().nextState = AnglerPhase::Bite;
      rig.angler().delayTicks = 0;
    } else if ((state.fightLevel == 0 && state.shownState == AnglerPhase::Bite) ||
               (state.fightLevel != 0 && state.fightLevel != kLanded && state.tension >= 0)) {
      click();
    }
    rig.window.deliver(&Form1::Timer1_Timer);
  }
  return false;
}

inline bool landAFish(Rig& rig, QPoint scene = QPoint(100, 60), int ticks = 2000) {
  return landAFish(
      rig, [&] { QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.at(scene)); }, ticks);
}

}  // namespace pelorin::qttest
