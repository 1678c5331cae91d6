#include <unistd.h>
#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#endif

#include <QElapsedTimer>
#include <QIcon>
#include <QLibrary>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catchlog/CatchLog.h"
#include "front/common/PictureAssets.h"
#include "front/qt/PelorinWindow.h"
#include "front/qt/SoundModule.h"
#include "runtime/RuntimeError.h"
#include "toolkit/Layout.h"

namespace pelorin {

namespace fs = std::filesystem;

QRect rectOf(const ControlRect& r) { return QRect(r.x, r.y, r.width, r.height); }
namespace {

class FixedClock final : public Clock {
 public:
  DateTime now() const override { return DateTime{Date{1999, 1, 4}, TimeOfDay{15, 7, 0}}; }
};

fs::path freshFolder(const QString& name) {
  // Each scale runs in a folder of its own, so the two runs may go in parallel.
  const fs::path folder = fs::path(PELORIN_QT_TEST_TMP) /
                          ("scale" + qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString()) /
                          name.toStdString();
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(fs::path(PELORIN_SOURCE_DIR) / "data" / "qelpin.mes", folder / "qelpin.mes");
  return folder;
}

// The real window on its own program folder, shown, with its timers stopped:
// the test delivers the ticks it wants.
struct Rig {
  explicit Rig(const PictureSet& pictures)
      : folder(freshFolder(QTest::currentTestFunction())),
        window(Runtime{clock, random, ProgramFolder{folder}}, pictures,
               [this](const std::string& report) { fatalReports.push_back(report); }) {
    random.fixSeed(7);
  }

  void open() {
    window.load();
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

  FixedClock clock;
  RandomSource random;
  fs::path folder;
  std::vector<std::string> fatalReports;
  PelorinWindow window;
};

// A state in which any click on the window shows: nothing on the line, a
// long delay, the girl idle. A click makes her reel in at once.
void armForClick(AnglerState& angler) {
  angler.shownState = AnglerPhase::Idle;
  angler.nextState = AnglerPhase::Bored;
  angler.delayTicks = 50;
  angler.fightLevel = 0;
}

bool clicked(const AnglerState& angler) {
  return angler.nextState == AnglerPhase::Reel1 && angler.delayTicks == 0;
}

// x of Line1 in row y, where the line reaches that row.
std::optional<double> lineX(const QtLine& line, int y) {
  if (!line.visible() || y < line.y1() || y >= QtLine::kY2) return std::nullopt;
  return line.x1() + (line.x2() - line.x1()) * (y - line.y1()) / (QtLine::kY2 - line.y1());
}

QRect logicalRect(const QWidget& widget) {
  return widget.isVisible() ? widget.geometry() : QRect();
}

// Compares the window as the screen would show it with the persistent image,
// device pixel by device pixel: at a scale of 2 each image pixel must be a
// crisp 2 x 2 block. Pixels under a shown control and next to the line are
// left out; the line itself must be there in the window-text colour.
void expectWindowShowsImage(Rig& rig) {
  PelorinWindow& window = rig.window;
  const QPixmap grabbed = window.grab();
  const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const int ratio = static_cast<int>(std::lround(grabbed.devicePixelRatio()));
  QCOMPARE(shot.size(), QSize(PelorinWindow::kWidth * ratio, PelorinWindow::kHeight * ratio));
  const std::vector<QRect> covered = {logicalRect(window.list1()), logicalRect(window.command1()),
                                      logicalRect(window.check1())};
  const PersistentImage& image = window.form().image();
  const QtLine& line = window.line1();
  int compared = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QPoint at(x / ratio, y / ratio);
      if (std::any_of(covered.begin(), covered.end(),
                      [&](const QRect& r) { return r.contains(at); })) {
        continue;
      }
      const auto onLine = lineX(line, at.y());
      if (onLine && std::abs(at.x() - *onLine) <= 1.0) continue;
      const QRgb expected = image.pixel(at.x(), at.y()) | 0xFF000000u;
      if (shot.pixel(x, y) != expected) {
        QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) is %3, the image has %4")
                             .arg(x)
                             .arg(y)
                             .arg(shot.pixel(x, y), 8, 16)
                             .arg(expected, 8, 16)));
      }
      ++compared;
    }
  }
  QVERIFY(compared > shot.width() * shot.height() / 5);
  if (!line.visible()) return;
  const QRgb ink = window.palette().color(QPalette::WindowText).rgb();
  for (int y = static_cast<int>(line.y1()); y < QtLine::kY2; ++y) {
    bool found = false;
    for (int x = static_cast<int>(std::floor(*lineX(line, y))) - 1; x <= *lineX(line, y) + 1; ++x) {
      const QPoint at(x, y);
      if (x < 0 || std::any_of(covered.begin(), covered.end(),
                               [&](const QRect& r) { return r.contains(at); })) {
        found = true;
        break;
      }
      found = found || shot.pixel(x * ratio, y * ratio) == ink;
    }
    if (!found) QFAIL(qPrintable(QStringLiteral("no line in row %1").arg(y)));
  }
  QCOMPARE(shot.pixel(static_cast<int>(line.x2()) * ratio, 152 * ratio),
           image.pixel(24, 152) | 0xFF000000u);
}

long residentBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.WorkingSetSize);
#else
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
#endif
}

}  // namespace

// Counts the paint events a widget receives.
struct PaintCount final : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class WindowTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { pictures_ = loadPictureSet(); }

  // The window as laid out: fixed size, only a close button, the controls
  // at their places and colours, the view's three controls hidden.
  void windowIsLaidOutAsDesigned() {
    Rig rig(pictures_);
    rig.open();
    PelorinWindow& window = rig.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Pelorin"));
    QCOMPARE(window.size(), QSize(152, 166));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QList<QSize> iconSizes = window.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));

    QCOMPARE(window.image1().geometry(), rectOf(layout::kImage1));
    QVERIFY(window.image1().isVisible());
    QCOMPARE(window.list1().geometry(), rectOf(layout::kList1));
    QCOMPARE(window.command1().geometry(), rectOf(layout::kCommand1));
    QCOMPARE(window.check1().geometry(), rectOf(layout::kCheck1));
    QVERIFY(!rig.viewOpen());
    QVERIFY(window.check1().isChecked());
    QCOMPARE(window.check1().text(), QStringLiteral("sound"));
    QVERIFY(window.command1().text().isEmpty());
    QCOMPARE(window.timer1().interval(), 100);
    QCOMPARE(window.timer2().interval(), 420);

    // Stacked: the button above the check box, the view above the hot spot.
    QCOMPARE(window.childAt(80, 136), nullptr);
    rig.window.deliver(&Form1::Image1_DblClick);
    QCOMPARE(window.childAt(80, 136), &window.command1());
    QCOMPARE(window.childAt(130, 136), &window.check1());
    QVERIFY(window.list1().isAncestorOf(window.childAt(16, 100)));
    QCOMPARE(window.childAt(16, 120), &window.image1());

    const QImage button = window.command1().grab().toImage();
    QCOMPARE(QColor(button.pixel(button.width() / 2, button.height() / 2)), QColor(128, 128, 255));
    const QImage box = window.check1().grab().toImage();
    QCOMPARE(QColor(box.pixel(box.width() - 2, box.height() / 2)), QColor(0, 192, 192));
  }

  // Only a left click outside every shown control is a click for the
  // angler; the tackle box's hot spot always takes its own.
  void clicksReachTheAnglerOnlyOutsideControls_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("viewOpen");
    QTest::addColumn<bool>("isClick");
    QTest::newRow("scene") << QPoint(100, 60) << false << true;
    QTest::newRow("top left corner") << QPoint(0, 0) << false << true;
    QTest::newRow("ticker band") << QPoint(75, 160) << false << true;
    QTest::newRow("row 152") << QPoint(75, 152) << false << true;
    QTest::newRow("hidden button's place") << QPoint(80, 136) << false << true;
    QTest::newRow("tackle box top left") << QPoint(0, 88) << false << false;
    QTest::newRow("tackle box bottom right") << QPoint(32, 120) << false << false;
    QTest::newRow("right of the tackle box") << QPoint(33, 100) << false << true;
    QTest::newRow("below the tackle box") << QPoint(16, 121) << false << true;
    QTest::newRow("list") << QPoint(100, 60) << true << false;
    QTest::newRow("list over the tackle box") << QPoint(16, 100) << true << false;
    QTest::newRow("above the list") << QPoint(100, 7) << true << true;
    QTest::newRow("uncovered row of the hot spot") << QPoint(16, 120) << true << false;
    QTest::newRow("below the list") << QPoint(100, 120) << true << true;
    QTest::newRow("check box, far right of its label") << QPoint(136, 144) << true << false;
    QTest::newRow("check box, left edge") << QPoint(16, 128) << true << false;
    QTest::newRow("button") << QPoint(80, 136) << true << false;
    QTest::newRow("right of the check box") << QPoint(140, 136) << true << true;
    QTest::newRow("below the controls") << QPoint(100, 150) << true << true;
  }
  void clicksReachTheAnglerOnlyOutsideControls() {
    QFETCH(QPoint, at);
    QFETCH(bool, viewOpen);
    QFETCH(bool, isClick);
    Rig rig(pictures_);
    rig.open();
    if (viewOpen) rig.window.deliver(&Form1::Image1_DblClick);
    armForClick(rig.angler());
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked(rig.angler()), isClick);
  }

  void otherButtonsAreNoClick() {
    Rig rig(pictures_);
    rig.open();
    armForClick(rig.angler());
    QTest::mouseClick(rig.handle(), Qt::RightButton, {}, QPoint(100, 60));
    QTest::mouseClick(rig.handle(), Qt::MiddleButton, {}, QPoint(100, 60));
    QVERIFY(!clicked(rig.angler()));
  }

  // A double-click on the scene is one click: a bite is hooked, not also
  // pulled at once.
  void secondPressOfDoubleClickIsNoClick() {
    Rig rig(pictures_);
    rig.open();
    rig.angler().shownState = AnglerPhase::Bite;
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(100, 60));
    QCOMPARE(rig.angler().fightLevel, 1);
    QCOMPARE(rig.angler().nextState, AnglerPhase::Reel1);
  }

  // The hot spot opens the view and lists the log; while the view is open
  // its uncovered bottom row reads the log again.
  void doubleClickOnTackleBoxOpensView() {
    Rig rig(pictures_);
    rig.open();
    rig.writeLog({3, 12, 5});
    const AnglerState before = rig.angler();
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(16, 104));
    QVERIFY(rig.viewOpen());
    QCOMPARE(rig.window.list1Items().rowCount(), 3);
    QCOMPARE(rig.window.list1().selectionModel()->selectedIndexes().size(), 0);
    QVERIFY(rig.angler() == before);

    rig.writeLog({0});
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(16, 120));
    QCOMPARE(rig.window.list1Items().rowCount(), 4);
    QVERIFY(rig.angler() == before);
  }

  // The list, the check box and the button each do their own thing with
  // their clicks, and the angler hears of none of them.
  void controlsTakeTheirOwnClicks() {
    Rig rig(pictures_);
    rig.open();
    rig.writeLog({3, 12, 5});
    rig.window.deliver(&Form1::Image1_DblClick);
    armForClick(rig.angler());

    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.rowCentre(1));
    QCOMPARE(rig.window.list1().selectionModel()->selectedIndexes().value(0).row(), 1);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(134, 142));
    QCOMPARE(rig.window.check1().isChecked(), false);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(18, 130));
    QCOMPARE(rig.window.check1().isChecked(), true);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(135, 130));
    QCOMPARE(rig.window.check1().isChecked(), false);
    QVERIFY(!clicked(rig.angler()));

    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(80, 136));
    QVERIFY(!rig.viewOpen());
    QVERIFY(!clicked(rig.angler()));
    QCOMPARE(rig.window.check1().isChecked(), false);

    // Double-clicking a listed catch closes the view and asks for its card.
    rig.window.deliver(&Form1::Image1_DblClick);
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, rig.rowCentre(1));
    QVERIFY(!rig.viewOpen());
    QCOMPARE(rig.angler().nextState, AnglerPhase::FishCard);
    QCOMPARE(rig.angler().fishIndex, 12);
    QCOMPARE(rig.angler().delayTicks, 0);
  }

  // The first click of a double-click on the close button hides the view;
  // the second press then lands where the button was and is no click either.
  void doubleClickOnCloseButtonIsNoWindowClick() {
    Rig rig(pictures_);
    rig.open();
    rig.window.deliver(&Form1::Image1_DblClick);
    armForClick(rig.angler());
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(80, 136));
    QVERIFY(!rig.viewOpen());
    QVERIFY(!clicked(rig.angler()));
  }

  // A double-click in the list with nothing selected leaves the view open.
  void doubleClickInEmptyListChangesNothing() {
    Rig rig(pictures_);
    rig.open();
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(16, 104));
    QVERIFY(rig.viewOpen());
    armForClick(rig.angler());
    const AnglerState before = rig.angler();
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(80, 60));
    QVERIFY(rig.viewOpen());
    QVERIFY(rig.angler() == before);
  }

  // The names come out of code page 932 as the characters they are.
  void listShowsDecodedNames() {
    Rig rig(pictures_);
    rig.open();
    rig.writeLog({0, 15});
    rig.window.deliver(&Form1::Image1_DblClick);
    const QString first = rig.window.list1Items().index(0).data().toString();
    const QString last = rig.window.list1Items().index(1).data().toString();
    QCOMPARE(first, QStringLiteral("01/04 15:07 人魚さん"));
    QCOMPARE(last, QStringLiteral("01/04 15:07 ウミイグアナ"));
  }

  // What the screen shows is the persistent image, with the line and the
  // shown controls over it; through a fight, a catch, its card, the view.
  void windowShowsThePersistentImage() {
    Rig rig(pictures_);
    rig.open();
    expectWindowShowsImage(rig);
    if (QTest::currentTestFailed()) return;  // before the first tick: green and the line
    for (int tick = 0; tick < 60; ++tick) {
      rig.window.deliver(&Form1::Timer1_Timer);
      if (tick % 4 == 0) rig.window.deliver(&Form1::Timer2_Timer);
    }
    expectWindowShowsImage(rig);
    if (QTest::currentTestFailed()) return;

    rig.angler().shownState = AnglerPhase::Bite;
    rig.window.deliver(&Form1::Form_Click);
    for (int tick = 0; tick < 8; ++tick) rig.window.deliver(&Form1::Timer1_Timer);
    QVERIFY(rig.angler().fightLevel != 0);
    expectWindowShowsImage(rig);
    if (QTest::currentTestFailed()) return;

    rig.window.deliver(&Form1::Image1_DblClick);
    rig.window.deliver(&Form1::Timer1_Timer);
    expectWindowShowsImage(rig);
    if (QTest::currentTestFailed()) return;

    rig.window.deliver(&Form1::Command1_Click);
    rig.angler().nextState = AnglerPhase::Caught;
    rig.angler().delayTicks = 0;
    rig.window.deliver(&Form1::Timer1_Timer);
    QVERIFY(!rig.window.line1().visible());
    expectWindowShowsImage(rig);
    if (QTest::currentTestFailed()) return;
    rig.angler().delayTicks = 0;
    rig.window.deliver(&Form1::Timer1_Timer);
    QCOMPARE(rig.angler().shownState, AnglerPhase::FishCard);
    expectWindowShowsImage(rig);
    if (QTest::currentTestFailed()) return;
  }

  // A bite sets its caption on the window's title bar.
  void captionFollowsTheAngler() {
    Rig rig(pictures_);
    rig.open();
    rig.angler().nextState = AnglerPhase::Bite;
    rig.window.deliver(&Form1::Timer1_Timer);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("★★ きたっ！ ★★"));
    rig.window.deliver(&Form1::Form_Click);
    rig.window.deliver(&Form1::Timer1_Timer);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Pelorin"));
  }

  // A timer that fell due several times while the thread was busy delivers
  // one tick, so game time counts ticks.
  void lateTimerGivesOneTick() {
    Rig rig(pictures_);
    rig.open();
    int ticks1 = 0, ticks2 = 0;
    connect(&rig.window.timer1(), &QTimer::timeout, this, [&] { ++ticks1; });
    connect(&rig.window.timer2(), &QTimer::timeout, this, [&] { ++ticks2; });
    rig.window.start();
    QThread::msleep(950);
    QCoreApplication::processEvents();
    QCOMPARE(ticks1, 1);
    QCOMPARE(ticks2, 1);
    QCOMPARE(rig.angler().animTick, 1);
    QTest::qWait(250);
    QVERIFY(ticks1 >= 2 && ticks1 <= 4);
  }

  // Without its message file the program does not start, and says which
  // file; the window stays unshown.
  void startUpFailsWithoutMessageFile() {
    Rig rig(pictures_);
    fs::remove(rig.folder / "qelpin.mes");
    try {
      rig.window.load();
      QFAIL("the start-up went on without its message file");
    } catch (const RuntimeError& error) {
      QVERIFY(error.file() == rig.folder / "qelpin.mes");
    }
    QVERIFY(!rig.window.isVisible());
  }

  // An error in a handler ends the program: one report naming the file,
  // the timers stopped, and no further event reaches the game.
  void handlerErrorEndsTheProgram() {
    Rig rig(pictures_);
    rig.open();
    fs::create_directory(rig.folder / "qelpin.dat");
    rig.window.start();
    rig.angler().nextState = AnglerPhase::Caught;
    rig.angler().delayTicks = 0;
    rig.window.deliver(&Form1::Timer1_Timer);
    QCOMPARE(rig.fatalReports.size(), size_t{1});
    QVERIFY(rig.fatalReports[0].find("qelpin.dat") != std::string::npos);
    QVERIFY(!rig.window.timer1().isActive());
    QVERIFY(!rig.window.timer2().isActive());
    const AnglerState after = rig.angler();
    rig.window.deliver(&Form1::Timer1_Timer);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(100, 60));
    QVERIFY(rig.angler() == after);
  }

  // The work put off until the first frame is up runs once, after that frame
  // and never before it, however often the window paints afterwards.
  void firstPaintedRunsOnceAfterTheFirstFrame() {
    Rig rig(pictures_);
    PaintCount paints;
    rig.window.installEventFilter(&paints);
    int runs = 0;
    int paintsBefore = 0;
    rig.window.whenFirstPainted([&] {
      ++runs;
      paintsBefore = paints.count;
    });
    rig.window.load();
    QTest::qWait(50);
    QCOMPARE(runs, 0);
    rig.open();
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintsBefore >= 1);
    rig.window.repaint();
    rig.window.update();
    QTest::qWait(50);
    QCOMPARE(runs, 1);
  }

  // A sound that cannot play, for want of a file, a readable file, a sound
  // device or the sound module, is silence: nothing on standard error.
  void soundFailuresStaySilent() {
    // The module as built, so the player below really goes through it.
    QLibrary module(QString::fromLatin1(PELORIN_SOUND_MODULE_DIR "/") + kSoundModuleName);
    QVERIFY2(module.resolve(kSoundModuleFactory), qPrintable(module.errorString()));
    const fs::path folder = freshFolder(QTest::currentTestFunction());
    std::ofstream(folder / "junk.wav", std::ios::binary) << "RIFF, but nothing after it";
    // Qt's own printing, not the test log's, so that what would reach the
    // user's terminal reaches the capture.
    const QtMessageHandler testLog = qInstallMessageHandler(nullptr);
    silenceSoundSystemReports();
    const fs::path errors = folder / "stderr.txt";
    std::fflush(stderr);
    const int savedStderr = dup(2);
#ifdef _WIN32
    FILE* capture = _wfopen(errors.c_str(), L"w");
#else
    FILE* capture = std::fopen(errors.c_str(), "w");
#endif
    dup2(fileno(capture), 2);
    for (const fs::path& moduleFolder : {fs::path(PELORIN_SOUND_MODULE_DIR), folder}) {
      QtSoundPlayer player({moduleFolder});
      player.play(folder / "missing.wav");
      player.play(folder / "junk.wav");
      player.play(fs::path(PELORIN_SOURCE_DIR) / "data" / "qelpin.wav");
      QTest::qWait(1500);
    }
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
    std::fclose(capture);
    qInstallMessageHandler(testLog);
    std::ifstream written(errors);
    const std::string text((std::istreambuf_iterator<char>(written)),
                           std::istreambuf_iterator<char>());
    QVERIFY2(text.empty(), text.c_str());
  }

  // A log of a million catches opens within three seconds and costs well
  // under 200 bytes a record.
  void millionRecordsOpenQuickly() {
    constexpr int kRecords = 1'000'000;
    Rig rig(pictures_);
    rig.open();
    {
      std::string bytes;
      for (int i = 0; i < kRecords; ++i) {
        bytes +=
            catchRecordLine(static_cast<std::int16_t>(i % 16),
                            rig.window.form().fishCatalog().names[static_cast<std::size_t>(i % 16)],
                            rig.clock.now());
      }
      std::ofstream(rig.folder / "qelpin.dat", std::ios::binary) << bytes;
    }
    const long before = residentBytes();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, QPoint(16, 104));
    QCoreApplication::processEvents();
    rig.window.list1().scrollToBottom();
    rig.window.list1().repaint();
    const qint64 elapsed = clock.elapsed();
    const double perRecord = static_cast<double>(residentBytes() - before) / kRecords;
    qInfo("1,000,000 records listed in %lld ms, %.1f bytes a record", elapsed, perRecord);
    QCOMPARE(rig.window.list1Items().rowCount(), kRecords);
    QCOMPARE(rig.window.list1Items().index(kRecords - 1).data().toString(),
             QStringLiteral("01/04 15:07 ウミイグアナ"));
    QVERIFY(elapsed <= 3000);
    QVERIFY(perRecord <= 200);

    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, rig.rowCentre(kRecords - 1));
    QCOMPARE(rig.angler().fishIndex, 15);
    QCOMPARE(rig.angler().nextState, AnglerPhase::FishCard);
  }

 private:
  PictureSet pictures_;
};

}  // namespace pelorin

QTEST_MAIN(pelorin::WindowTest)
#include "WindowTest.moc"
