#include <unistd.h>
#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
// The 16-bit pointer words, which would take these names from the tests.
#undef far
#undef near
#endif

#include <QBackingStore>
#include <QElapsedTimer>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catchlog/CatchLog.h"
#include "front/pictures/PictureAssets.h"
#include "front/qt/PelorinWindow.h"
#include "runtime/RuntimeError.h"
#include "tests/qt/WindowRig.h"
#include "toolkit/Layout.h"
#ifdef _WIN32
#include <QLibrary>

#include "front/qt/SoundModule.h"
#endif

namespace pelorin {

using namespace qttest;

namespace {

// x of Line1 in row y, where the line reaches that row.
std::optional<double> lineX(const QtLine& line, int y) {
  const auto row = static_cast<float>(y);
  if (!line.visible() || row < line.y1() || row >= QtLine::kY2) return std::nullopt;
  return line.x1() + (line.x2() - line.x1()) * (row - line.y1()) / (QtLine::kY2 - line.y1());
}

// The part of the scene a shown control covers, in scene pixels.
QRect coveredScene(const QWidget& widget, int zoom, QPoint origin) {
  if (!widget.isVisible()) return QRect();
  const QRect r = widget.geometry().translated(-origin);
  return QRect(QPoint(r.left() / zoom, r.top() / zoom),
               QPoint(r.right() / zoom, r.bottom() / zoom));
}

// Lets the event loop go to sleep, as the program does once it has handled
// what woke it, and wake again.
void sleepAndWake() {
  QEventLoop loop;
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
}

// Compares a picture of the window with the persistent image, device pixel
// by device pixel: at a zoom of 3 on a scale of 2 each image pixel must be a
// crisp 6 x 6 block. Pixels under a shown control and next to the line are
// left out; the line itself must be there in the window-text colour.
void expectShowsImage(Rig& rig, const QImage& picture, const char* what) {
  PelorinWindow& window = rig.window;
  const int zoom = window.zoom();
  const int block = picture.width() / PelorinWindow::kWidth;
  QVERIFY2(block == static_cast<int>(std::lround(window.devicePixelRatio())) * zoom, what);
  // The scene, below the strip of a window without a frame.
  const QPoint origin = window.sceneOrigin();
  const int ratio = block / zoom;
  QCOMPARE(picture.height(), origin.y() * ratio + PelorinWindow::kHeight * block);
  const QImage shot =
      picture.copy(0, origin.y() * ratio, picture.width(), PelorinWindow::kHeight * block)
          .convertToFormat(QImage::Format_RGB32);
  // Asking for the view's controls would make them; until then none shows.
  std::vector<QRect> covered;
  if (window.viewMade()) {
    covered = {coveredScene(window.list1(), zoom, origin),
               coveredScene(window.command1(), zoom, origin),
               coveredScene(window.check1(), zoom, origin)};
  }
  const PersistentImage& image = window.form().image();
  const QtLine& line = window.line1();
  int compared = 0;
  for (int y = 0; y < shot.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      const QPoint at(x / block, y / block);
      if (std::any_of(covered.begin(), covered.end(),
                      [&](const QRect& r) { return r.contains(at); })) {
        continue;
      }
      const auto onLine = lineX(line, at.y());
      if (onLine && std::abs(at.x() - *onLine) <= 1.0) continue;
      const QRgb expected = image.pixel(at.x(), at.y()) | 0xFF000000u;
      if (row[x] != expected) {
        QFAIL(qPrintable(QStringLiteral("%1: device pixel (%2, %3) is %4, the image has %5")
                             .arg(QLatin1String(what))
                             .arg(x)
                             .arg(y)
                             .arg(row[x], 8, 16)
                             .arg(expected, 8, 16)));
      }
      ++compared;
    }
  }
  QVERIFY(compared > shot.width() * shot.height() / 5);
  if (!line.visible()) return;
  // Each row of the line is whole blocks of ink.
  const QRgb ink = window.palette().color(QPalette::WindowText).rgb();
  for (int y = static_cast<int>(line.y1()); static_cast<float>(y) < QtLine::kY2; ++y) {
    bool found = false;
    for (int x = static_cast<int>(std::floor(*lineX(line, y))) - 1; x <= *lineX(line, y) + 1; ++x) {
      const QPoint at(x, y);
      if (x < 0 || std::any_of(covered.begin(), covered.end(),
                               [&](const QRect& r) { return r.contains(at); })) {
        found = true;
        break;
      }
      bool whole = true;
      for (int dy = 0; dy < block; ++dy) {
        for (int dx = 0; dx < block; ++dx) {
          whole = whole && shot.pixel(x * block + dx, y * block + dy) == ink;
        }
      }
      found = found || whole;
    }
    if (!found) {
      QFAIL(qPrintable(QStringLiteral("%1: no line in row %2").arg(QLatin1String(what)).arg(y)));
    }
  }
  QCOMPARE(shot.pixel(static_cast<int>(line.x2()) * block, 152 * block),
           image.pixel(24, 152) | 0xFF000000u);
}

// The window drawn whole, and its backing store once the program has slept:
// what its partial repaints have left there for the screen.
void expectWindowShowsImage(Rig& rig) {
  expectShowsImage(rig, rig.window.grab().toImage(), "the window drawn whole");
  if (QTest::currentTestFailed()) return;
  sleepAndWake();
  QPaintDevice* store = rig.window.backingStore()->paintDevice();
  QCOMPARE(store->devType(), int{QInternal::Image});
  expectShowsImage(rig, *static_cast<QImage*>(store), "the backing store");
}

void addZoomColumn() {
  QTest::addColumn<int>("zoom");
  for (int zoom = 1; zoom <= 4; ++zoom) QTest::addRow("%dx", zoom) << zoom;
}

// What reaches standard error while `run` runs, Qt's own printing too, not
// the test log's: what would reach the user's terminal.
std::string standardErrorDuring(const fs::path& capturePath, const std::function<void()>& run) {
  const QtMessageHandler testLog = qInstallMessageHandler(nullptr);
  std::fflush(stderr);
  const int savedStderr = dup(2);
#ifdef _WIN32
  FILE* capture = _wfopen(capturePath.c_str(), L"w");
#else
  FILE* capture = std::fopen(capturePath.c_str(), "w");
#endif
  dup2(fileno(capture), 2);
  run();
  std::fflush(stderr);
  dup2(savedStderr, 2);
  close(savedStderr);
  std::fclose(capture);
  qInstallMessageHandler(testLog);
  std::ifstream written(capturePath);
  return {std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
}

#ifdef _WIN32
// A RIFF WAVE file whose header says what it is told to, true or not.
std::string waveBytes(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                      std::uint16_t bits, std::uint32_t dataSize, const std::string& data) {
  const auto le = [](std::uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
  };
  const std::uint32_t frame = channels * ((bits + 7u) / 8u);
  const std::string fmt = le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * frame, 4) +
                          le(frame, 2) + le(bits, 2);
  const std::string chunks = "fmt " + le(16, 4) + fmt + "data" + le(dataSize, 4) + data;
  return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}
#else
// The processes this one has started and not yet collected, zombies too.
std::vector<long> childProcesses() {
  std::vector<long> children;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (long child = 0; list >> child;) children.push_back(child);
  }
  return children;
}
#endif

// Time on a CPU of each thread of Qt's pool for painting, which takes parts
// of a tall copy under some clips; the window's frames are too small to
// gain by it, so it must not run for them.
std::map<std::string, long long> pooledThreadTimes() {
  std::map<std::string, long long> times;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    long long runtime = 0;
    std::ifstream(task.path() / "schedstat") >> runtime;
    if (name == "Thread (pooled)") times[task.path().filename().string()] = runtime;
  }
  return times;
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

// Keeps the region of each frame the window puts out by itself.
struct Frames {
  explicit Frames(PelorinWindow& window) {
    window.whenFrameShown([this](const QRegion& region) { regions.push_back(region); });
  }
  std::vector<QRegion> regions;
};

// What the window's frames have left for the screen.
QImage& backingStoreImage(PelorinWindow& window) {
  return *static_cast<QImage*>(window.backingStore()->paintDevice());
}

// Marks the block of scene pixel `at` in the backing store with a colour no
// scene has; a repaint of that pixel removes the mark.
constexpr QRgb kMark = 0xFFFF00FFu;
void mark(PelorinWindow& window, QPoint at) {
  QImage& store = backingStoreImage(window);
  const int block = store.width() / PelorinWindow::kWidth;
  for (int dy = 0; dy < block; ++dy)
    for (int dx = 0; dx < block; ++dx)
      store.setPixel(at.x() * block + dx, at.y() * block + dy, kMark);
}
bool marked(PelorinWindow& window, QPoint at) {
  const QImage& store = backingStoreImage(window);
  const int block = store.width() / PelorinWindow::kWidth;
  return store.pixel(at.x() * block, at.y() * block) == kMark &&
         store.pixel(at.x() * block + block - 1, at.y() * block + block - 1) == kMark;
}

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

  // The window as laid out at each zoom: fixed size, only a close button,
  // the controls at their places and colours and their text at the zoom's
  // size, the view's three controls hidden.
  void windowIsLaidOutAsDesigned_data() { addZoomColumn(); }
  void windowIsLaidOutAsDesigned() {
    QFETCH(int, zoom);
    Rig rig(pictures_);
    rig.open(zoom);
    PelorinWindow& window = rig.window;
    const auto scaled = [zoom](const ControlRect& r) {
      return QRect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom);
    };
    QCOMPARE(window.windowTitle(), QStringLiteral("Pelorin"));
    QCOMPARE(window.size(), QSize(152 * zoom, 166 * zoom));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QList<QSize> iconSizes = window.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));

    QCOMPARE(window.image1().geometry(), scaled(layout::kImage1));
    QVERIFY(window.image1().isVisible());
    QCOMPARE(window.list1().geometry(), scaled(layout::kList1));
    QCOMPARE(window.command1().geometry(), scaled(layout::kCommand1));
    QCOMPARE(window.check1().geometry(), scaled(layout::kCheck1));
    // The text is set in a font of the zoom's size, not enlarged as a picture.
    const QFont base = QApplication::font(&window.check1());
    QCOMPARE(window.check1().font().pointSizeF(), base.pointSizeF() * zoom);
    QCOMPARE(window.list1().font().pointSizeF(),
             QApplication::font(&window.list1()).pointSizeF() * zoom);
    QVERIFY(!rig.viewOpen());
    QVERIFY(window.check1().isChecked());
    QCOMPARE(window.check1().text(), QStringLiteral("sound"));
    QVERIFY(window.command1().text().isEmpty());
    QCOMPARE(window.timer2().interval(), 420);

    // Stacked: the button above the check box, the view above the hot spot.
    QCOMPARE(window.childAt(rig.at({80, 136})), nullptr);
    rig.window.deliver(&Form1::Image1_DblClick);
    QCOMPARE(window.childAt(rig.at({80, 136})), &window.command1());
    QCOMPARE(window.childAt(rig.at({130, 136})), &window.check1());
    QVERIFY(window.list1().isAncestorOf(window.childAt(rig.at({16, 100}))));
    QCOMPARE(window.childAt(rig.at({16, 120})), &window.image1());
    QCOMPARE(window.childAt(rig.at({16, 120}, true)), &window.image1());

    const QImage button = window.command1().grab().toImage();
    QCOMPARE(QColor(button.pixel(button.width() / 2, button.height() / 2)), QColor(128, 128, 255));
    const QImage box = window.check1().grab().toImage();
    QCOMPARE(QColor(box.pixel(box.width() - 2, box.height() / 2)), QColor(0, 192, 192));
  }

  // The catch log view's controls are made when it first opens: ticks, a
  // click, a change of zoom and the menu's Sound item make none; the box
  // then shows the setting the item left, at the zoom's place and size.
  void viewControlsAreMadeAtFirstOpening() {
    Rig rig(pictures_);
    rig.open();
    for (int tick = 0; tick < 20; ++tick) rig.window.deliver(&Form1::Timer1_Timer);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(100, 60));
    rig.window.setZoom(3);
    rig.window.soundAction().trigger();
    QVERIFY(!rig.window.soundTicked());
    QVERIFY(!rig.window.viewMade());
    QVERIFY(rig.window.findChildren<QAbstractButton*>().isEmpty());
    QVERIFY(rig.window.findChildren<QAbstractItemView*>().isEmpty());

    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, rig.at({16, 104}));
    QVERIFY(rig.window.viewMade());
    QVERIFY(rig.viewOpen());
    QVERIFY(!rig.window.check1().isChecked());
    const QRect box = rectOf(layout::kCheck1);
    QCOMPARE(rig.window.check1().geometry(), QRect(box.topLeft() * 3, box.size() * 3));
    QCOMPARE(rig.window.list1().font().pointSizeF(),
             QApplication::font(&rig.window.list1()).pointSizeF() * 3);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.at({130, 136}));
    QVERIFY(rig.window.soundTicked());
    QVERIFY(rig.window.soundAction().isChecked());
    rig.window.soundAction().trigger();
    QVERIFY(!rig.window.check1().isChecked());
    QVERIFY(!rig.window.soundTicked());
  }

  // Only a left click outside every shown control is a click for the
  // angler; the tackle box's hot spot always takes its own.
  // At every zoom alike, on both corners of each scene pixel's block.
  void clicksReachTheAnglerOnlyOutsideControls_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("viewOpen");
    QTest::addColumn<bool>("isClick");
    QTest::addColumn<int>("zoom");
    struct Case {
      const char* name;
      QPoint at;
      bool viewOpen, isClick;
    };
    const Case cases[] = {
        {"scene", {100, 60}, false, true},
        {"top left corner", {0, 0}, false, true},
        {"bottom right corner", {151, 165}, false, true},
        {"ticker band", {75, 160}, false, true},
        {"row 152", {75, 152}, false, true},
        {"hidden button's place", {80, 136}, false, true},
        {"tackle box top left", {0, 88}, false, false},
        {"tackle box bottom right", {32, 120}, false, false},
        {"right of the tackle box", {33, 100}, false, true},
        {"below the tackle box", {16, 121}, false, true},
        {"list", {100, 60}, true, false},
        {"list over the tackle box", {16, 100}, true, false},
        {"above the list", {100, 7}, true, true},
        {"uncovered row of the hot spot", {16, 120}, true, false},
        {"below the list", {100, 120}, true, true},
        {"check box, far right of its label", {136, 144}, true, false},
        {"check box, left edge", {16, 128}, true, false},
        {"button", {80, 136}, true, false},
        {"right of the check box", {140, 136}, true, true},
        {"below the controls", {100, 150}, true, true},
    };
    for (int zoom = 1; zoom <= 4; ++zoom) {
      for (const Case& c : cases) {
        QTest::addRow("%s %dx", c.name, zoom) << c.at << c.viewOpen << c.isClick << zoom;
      }
    }
  }
  // Without a frame the same, the strip above the scene moving it all down.
  void clicksReachTheAnglerOnlyOutsideControls() {
    QFETCH(QPoint, at);
    QFETCH(bool, viewOpen);
    QFETCH(bool, isClick);
    QFETCH(int, zoom);
    for (const bool frameless : {false, true}) {
      for (const bool farCorner : {false, true}) {
        Rig rig(pictures_);
        rig.open(zoom);
        rig.window.setFrameless(frameless);
        if (viewOpen) rig.window.deliver(&Form1::Image1_DblClick);
        armForClick(rig.angler());
        QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.at(at, farCorner));
        QCOMPARE(clicked(rig.angler()), isClick);
      }
    }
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

  // The hot spot opens the view and lists the log, at every zoom from each
  // corner of its scaled rectangle; while the view is open its uncovered
  // bottom row reads the log again.
  void doubleClickOnTackleBoxOpensView_data() { addZoomColumn(); }
  void doubleClickOnTackleBoxOpensView() {
    QFETCH(int, zoom);
    const std::pair<QPoint, bool> corners[] = {
        {{0, 88}, false}, {{32, 88}, true}, {{0, 120}, false}, {{32, 120}, true}};
    for (const auto& [corner, far] : corners) {
      Rig rig(pictures_);
      rig.open(zoom);
      rig.writeLog({3, 12, 5});
      const AnglerState before = rig.angler();
      QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, rig.at(corner, far));
      QVERIFY(rig.viewOpen());
      QCOMPARE(rig.window.list1Items().rowCount(), 3);
      QCOMPARE(rig.window.list1().selectionModel()->selectedIndexes().size(), 0);
      QVERIFY(rig.angler() == before);

      rig.writeLog({0});
      QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, rig.at({16, 120}, far));
      QCOMPARE(rig.window.list1Items().rowCount(), 4);
      QVERIFY(rig.angler() == before);
    }
  }

  // Check1 switches at a click anywhere in its scaled rectangle but the
  // button's, and nowhere beside it.
  void check1TogglesAnywhereInItsRect_data() { addZoomColumn(); }
  void check1TogglesAnywhereInItsRect() {
    QFETCH(int, zoom);
    Rig rig(pictures_);
    rig.open(zoom);
    rig.window.deliver(&Form1::Image1_DblClick);
    const QRect box = rig.window.check1().geometry();
    const QRect button = rig.window.command1().geometry();
    QCOMPARE(box, QRect(16 * zoom, 128 * zoom, 121 * zoom, 17 * zoom));
    const QPoint inside[] = {box.topLeft(),
                             box.topRight(),
                             box.bottomLeft(),
                             box.bottomRight(),
                             QPoint(box.left() + 1, box.center().y()),
                             QPoint(button.left() - 1, box.center().y()),
                             QPoint(button.right() + 1, box.top())};
    bool ticked = true;
    for (const QPoint& at : inside) {
      armForClick(rig.angler());
      QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, at);
      ticked = !ticked;
      QVERIFY2(rig.window.check1().isChecked() == ticked,
               qPrintable(QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y())));
      QVERIFY(!clicked(rig.angler()));
      QCOMPARE(rig.window.form().anglerState().nextState, AnglerPhase::Bored);
    }
    const QPoint beside[] = {box.topLeft() - QPoint(1, 0), box.bottomRight() + QPoint(1, 0),
                             box.bottomLeft() + QPoint(0, 1)};
    for (const QPoint& at : beside) {
      armForClick(rig.angler());
      QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, at);
      QCOMPARE(rig.window.check1().isChecked(), ticked);
      QVERIFY(clicked(rig.angler()));
    }
  }

  // A game played at 3x is the game played at 1x, click for click: the same
  // seed, the same clicks on the same scene pixels, the same states after
  // every tick and the same catch in the log.
  void gameAtZoomPlaysLikeAt1x() {
    std::vector<std::vector<std::int16_t>> played[2];
    std::string logs[2];
    for (const int zoom : {1, 3}) {
      const int run = zoom == 1 ? 0 : 1;
      Rig rig(pictures_, freshFolder(testName() + QString::number(zoom)), {});
      rig.open(zoom);
      QVERIFY(landAFish(rig));
      for (int tick = 0; tick < 70; ++tick) {
        const AnglerState& s = rig.angler();
        played[run].push_back({static_cast<std::int16_t>(s.shownState),
                               static_cast<std::int16_t>(s.nextState), s.delayTicks, s.fightLevel,
                               s.tension, s.fishIndex, s.lineSwing});
        rig.window.deliver(&Form1::Timer1_Timer);
      }
      std::ifstream log(rig.folder / "qelpin.dat", std::ios::binary);
      logs[run].assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }
    QVERIFY(played[0] == played[1]);
    QVERIFY(!logs[0].empty());
    QCOMPARE(logs[1], logs[0]);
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

  // The list's scroll bar keeps its own presses: it scrolls, and a
  // double-click on it asks for no card, at every zoom.
  void listScrollBarScrollsAndIsNoDoubleClick_data() { addZoomColumn(); }
  void listScrollBarScrollsAndIsNoDoubleClick() {
    QFETCH(int, zoom);
    Rig rig(pictures_);
    rig.open(zoom);
    rig.writeLog(std::vector<std::int16_t>(40, 3));
    rig.window.deliver(&Form1::Image1_DblClick);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.rowCentre(1));
    armForClick(rig.angler());
    const AnglerState before = rig.angler();
    const QScrollBar& bar = *rig.window.list1().verticalScrollBar();
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.value(), 0);
    // Low in the bar's groove, below its handle: a page down each press.
    const QPoint groove = bar.mapTo(&rig.window, QPoint(bar.width() / 2, bar.height() * 7 / 8));
    QTest::mouseDClick(rig.handle(), Qt::LeftButton, {}, groove);
    QVERIFY(bar.value() > 0);
    QVERIFY(rig.viewOpen());
    QVERIFY(rig.angler() == before);
    QCOMPARE(rig.window.list1().selectionModel()->selectedIndexes().value(0).row(), 1);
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
  // shown controls over it; through a fight, a catch, its card, the view;
  // at every zoom, each scene pixel a whole block, and all of it drawn on
  // the program's own thread; without a frame, below the caption's strip.
  void windowShowsThePersistentImage_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("frameless");
    for (int zoom = 1; zoom <= 4; ++zoom) {
      QTest::addRow("%dx", zoom) << zoom << false;
      QTest::addRow("%dx frameless", zoom) << zoom << true;
    }
  }
  void windowShowsThePersistentImage() {
    QFETCH(int, zoom);
    QFETCH(bool, frameless);
    Rig rig(pictures_);
    rig.open(zoom);
    rig.window.setFrameless(frameless);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // What the pool was given while the window was made (by Qt itself) ends
    // first, and its idle threads with it: a pooled thread that runs from
    // here on is the frames'.
    QThreadPool::globalInstance()->waitForDone();
    const auto pooled = pooledThreadTimes();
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
    // A pooled thread idle long enough ends; none may have started or run.
    for (const auto& [thread, time] : pooledThreadTimes()) {
      QVERIFY2(pooled.count(thread) && pooled.at(thread) == time,
               qPrintable(QStringLiteral("pooled thread %1 ran").arg(thread.c_str())));
    }
  }

  // What the events handled in one wakeup changed reaches the screen in one
  // paint as the program goes back to sleep, none before: the scene's
  // changed pixels with the line's old and new ones. An event that changes
  // nothing paints nothing.
  void oneFramePerWakeup_data() { addZoomColumn(); }
  void oneFramePerWakeup() {
    QFETCH(int, zoom);
    Rig rig(pictures_);
    rig.open(zoom);
    for (int tick = 0; tick < 3; ++tick) rig.window.deliver(&Form1::Timer1_Timer);
    sleepAndWake();
    Frames frames(rig.window);
    armForClick(rig.angler());
    rig.window.deliver(&Form1::Form_Click);
    sleepAndWake();
    QCOMPARE(frames.regions.size(), size_t{0});
    rig.angler() = AnglerState{};
    rig.window.deliver(&Form1::Timer1_Timer);
    sleepAndWake();
    frames.regions.clear();

    // The surf rises and the line swings with it a tick later, when only
    // the lamp changes besides: nothing else says where the line was.
    rig.angler().shownState = AnglerPhase::Idle;
    rig.angler().nextState = AnglerPhase::Bored;
    rig.angler().delayTicks = 50;
    rig.angler().animTick = 49;
    rig.window.deliver(&Form1::Timer1_Timer);
    sleepAndWake();
    frames.regions.clear();
    const QtLine before = rig.window.line1();
    rig.window.deliver(&Form1::Timer1_Timer);
    rig.window.deliver(&Form1::Timer2_Timer);
    const QtLine& after = rig.window.line1();
    QVERIFY(before.visible() && after.visible());
    QVERIFY(before.x2() != after.x2());
    QCOMPARE(frames.regions.size(), size_t{0});
    std::vector<QPoint> linePixels;
    for (const QtLine* line : {&before, &after}) {
      for (int y = static_cast<int>(line->y1()); static_cast<float>(y) < QtLine::kY2; ++y) {
        linePixels.emplace_back(static_cast<int>(std::lround(*lineX(*line, y))), y);
      }
    }
    for (const QPoint& at : linePixels) mark(rig.window, at);
    sleepAndWake();
    QCOMPARE(frames.regions.size(), size_t{1});
    for (const QPoint& at : linePixels) {
      QVERIFY2(!marked(rig.window, at),
               qPrintable(QStringLiteral("line pixel %1, %2").arg(at.x()).arg(at.y())));
    }
    expectWindowShowsImage(rig);
  }

  // While she sits idle only the gull, the lamp, the surf and the ticker
  // change, through a whole cycle of the ambient animation; a frame repaints
  // those and not the scene between them, gull and surf in one tick among
  // them, here with the ticker's step in every wakeup.
  void onlyTheChangedPixelsArePainted_data() { addZoomColumn(); }
  void onlyTheChangedPixelsArePainted() {
    QFETCH(int, zoom);
    Rig rig(pictures_);
    rig.open(zoom);
    rig.window.deliver(&Form1::Timer1_Timer);
    sleepAndWake();
    Frames frames(rig.window);
    const std::vector<QPoint> between = {{76, 100}, {100, 60}, {140, 120}, {100, 152}};
    for (const QPoint& at : between) mark(rig.window, at);
    for (int tick = 0; tick < 70; ++tick) {
      rig.angler().shownState = AnglerPhase::Idle;
      rig.angler().nextState = AnglerPhase::Bored;
      rig.angler().delayTicks = 50;
      rig.window.deliver(&Form1::Timer1_Timer);
      rig.window.deliver(&Form1::Timer2_Timer);
      const std::size_t before = frames.regions.size();
      sleepAndWake();
      QVERIFY(frames.regions.size() <= before + 1);
    }
    QVERIFY(frames.regions.size() >= 60);
    for (const QPoint& at : between) {
      QVERIFY2(marked(rig.window, at),
               qPrintable(QStringLiteral("%1, %2 repainted").arg(at.x()).arg(at.y())));
    }
    for (const QRegion& region : frames.regions) {
      QVERIFY(region.rectCount() <= PersistentImage::kMaxChangedRects + 2);
    }
    rig.window.update();
    expectWindowShowsImage(rig);
  }

  // A part of the window Qt paints again, as when it is uncovered, shows
  // what the whole window drawn afresh shows, at its edges too, where its
  // rectangles cut through scene pixels' blocks: the scene, the line over
  // it, the ticker's band, the view open or never made.
  void exposedPartsShowTheImage_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("viewOpen");
    for (int zoom = 1; zoom <= 4; ++zoom) {
      QTest::addRow("%dx", zoom) << zoom << false;
      QTest::addRow("%dx view open", zoom) << zoom << true;
    }
  }
  void exposedPartsShowTheImage() {
    QFETCH(int, zoom);
    QFETCH(bool, viewOpen);
    Rig rig(pictures_);
    rig.open(zoom);
    for (int tick = 0; tick < 30; ++tick) {
      rig.window.deliver(&Form1::Timer1_Timer);
      if (tick % 4 == 0) rig.window.deliver(&Form1::Timer2_Timer);
    }
    if (viewOpen) rig.window.deliver(&Form1::Image1_DblClick);
    sleepAndWake();
    QCOMPARE(rig.window.viewMade(), viewOpen);
    QVERIFY(rig.window.line1().visible());

    const QRect line = rig.window.line1().bounds();
    const QRect lineArea(line.topLeft() * zoom, line.size() * zoom);
    const QRegion exposed = QRegion(1, 1, 3 * zoom + 1, 5) +
                            QRegion(20 * zoom - 1, 40 * zoom + 1, 61 * zoom + 2, 100 * zoom - 3) +
                            QRegion(lineArea.adjusted(1, 1, -1, -1)) +
                            QRegion(5, 150 * zoom + 1, 140 * zoom, 16 * zoom - 1);
    {
      // In the window's pixels: the store's own scale makes them device pixels.
      QPainter painter(&backingStoreImage(rig.window));
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      for (const QRect& r : exposed) painter.fillRect(r, QColor::fromRgb(kMark));
    }
    rig.window.repaint(exposed);
    expectShowsImage(rig, backingStoreImage(rig.window), "the exposed parts");
    QCOMPARE(rig.window.viewMade(), viewOpen);
  }

  // The zoom changes while the game runs, the view open or not: the window
  // takes its new size at once and shows the same image at the new scale.
  void zoomSwitchesWhileRunning() {
    Rig rig(pictures_);
    rig.open(1);
    for (int tick = 0; tick < 20; ++tick) {
      rig.window.deliver(&Form1::Timer1_Timer);
      if (tick % 4 == 0) rig.window.deliver(&Form1::Timer2_Timer);
    }
    for (const int zoom : {4, 2, 3, 1}) {
      rig.window.setZoom(zoom);
      QCOMPARE(rig.window.size(), QSize(152 * zoom, 166 * zoom));
      QCOMPARE(rig.window.minimumSize(), rig.window.maximumSize());
      rig.window.deliver(&Form1::Timer1_Timer);
      expectWindowShowsImage(rig);
      if (QTest::currentTestFailed()) return;
      if (zoom == 2) rig.window.deliver(&Form1::Image1_DblClick);
    }
    QVERIFY(rig.viewOpen());
    QCOMPARE(rig.window.list1().geometry(), rectOf(layout::kList1));
    rig.window.setZoom(7);
    QCOMPARE(rig.window.zoom(), 4);
    rig.window.setZoom(0);
    QCOMPARE(rig.window.zoom(), 1);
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
  // one tick, so game time counts ticks; then the ticks come on time again.
  void lateTimerGivesOneTick() {
    Rig rig(pictures_);
    rig.open();
    int ticks2 = 0;
    connect(&rig.window.timer2(), &QTimer::timeout, this, [&] { ++ticks2; });
    rig.window.start();
    QThread::msleep(950);
    QCoreApplication::processEvents();
    QCOMPARE(ticks2, 1);
    QCOMPARE(rig.angler().animTick, 1);
    QTest::qWait(200);
    rig.window.timer1Driver().catchUp();
    QVERIFY(rig.angler().animTick >= 2 && rig.angler().animTick <= 4);
  }

  // Timer1 sleeps through the quiet ticks, and whatever happens next runs
  // them first, in order: here a press on the sound box, which goes to the
  // box and not to the window. In Escaped the 40 ticks of its delay are
  // quiet, so only its step woke the timer.
  void quietTicksRunBeforeTheNextEvent() {
    Rig rig(pictures_);
    rig.open();
    rig.window.deliver(&Form1::Image1_DblClick);
    rig.angler().nextState = AnglerPhase::Escaped;
    int wakes = 0;
    connect(&rig.window.timer1(), &QTimer::timeout, this, [&] { ++wakes; });
    QElapsedTimer clock;
    rig.window.start();
    clock.start();
    // Nothing else may catch up for the box: only the press does.
    rig.window.timer2().stop();
    QTRY_COMPARE(rig.angler().shownState, AnglerPhase::Escaped);
    QTest::qWait(1000);
    QCOMPARE(rig.angler().delayTicks, 40);
    std::int64_t ticksDue = 0;
    int delayThen = -1;
    connect(&rig.window.check1(), &QCheckBox::toggled, this, [&] {
      ticksDue = clock.elapsed() / 100;
      delayThen = rig.angler().delayTicks;
    });
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, QPoint(30, 136));
    QVERIFY(!rig.window.check1().isChecked());
    QCOMPARE(wakes, 1);
    // The step was tick 1; every tick due since counted the delay down.
    QVERIFY2(std::abs(delayThen - (40 - (ticksDue - 1))) <= 1,
             qPrintable(QStringLiteral("delay %1 with %2 ticks due").arg(delayThen).arg(ticksDue)));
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

#ifndef _WIN32
  // The player is started for each sound and runs beside the window, which
  // collects it once it ends, leaving no zombie; one plays at a time, and the
  // window ends it with itself. A sound that cannot play, for want of a
  // file, a readable one, a sound server or the player, is silence: nothing
  // on standard error, whatever the player has to say. (What the player
  // makes of damaged files: sound.player_errors.)
  void soundPlaysBesideTheWindow() {
    const fs::path folder = freshFolder(QTest::currentTestFunction());
    const fs::path sound = fs::path(PELORIN_SOURCE_DIR) / "data" / "qelpin.wav";
    std::ofstream(folder / "junk.wav", std::ios::binary) << "RIFF, but nothing after it";
    QVERIFY(childProcesses().empty());
    const std::string errors = standardErrorDuring(folder / "stderr.txt", [&] {
      {
        // The first folder has no player; the second has the one built.
        QtSoundPlayer player({folder, fs::path(PELORIN_SOUND_PLAYER_DIR)});
        player.play(folder / "missing.wav");
        QVERIFY(childProcesses().empty());
        for (const fs::path& file : {folder / "junk.wav", sound}) {
          player.play(file);
          player.play(file);
          QCOMPARE(childProcesses().size(), 1u);
          QTRY_VERIFY(childProcesses().empty());
        }
        player.play(sound);
        QCOMPARE(childProcesses().size(), 1u);
      }
      QVERIFY(childProcesses().empty());
      QtSoundPlayer nowhere({folder});
      nowhere.play(sound);
      QVERIFY(childProcesses().empty());
    });
    QVERIFY2(errors.empty(), errors.c_str());
  }
#else
  // Windows' player reads the file inside the window: a sound that cannot
  // play, for want of a file, a readable one, a sound device or the sound
  // module, is silence, with nothing on standard error and no crash on a
  // damaged file, whatever its header claims.
  void soundFailuresStaySilent() {
    // The module as built, so the player below really goes through it.
    QLibrary module(QString::fromLatin1(PELORIN_SOUND_PLAYER_DIR "/") + kSoundModuleName);
    QVERIFY2(module.resolve(kSoundModuleFactory), qPrintable(module.errorString()));
    const fs::path folder = freshFolder(QTest::currentTestFunction());
    const struct {
      const char* name;
      std::string bytes;
    } damaged[] = {
        {"empty.wav", ""},
        {"junk.wav", "RIFF, but nothing after it"},
        {"adpcm.wav", waveBytes(2, 1, 22050, 4, 64, std::string(64, '\x11'))},
        {"no-channels.wav", waveBytes(1, 0, 22050, 16, 64, std::string(64, '\x11'))},
        {"no-rate.wav", waveBytes(1, 1, 0, 16, 64, std::string(64, '\x11'))},
        {"odd-bits.wav", waveBytes(1, 1, 22050, 12, 64, std::string(64, '\x11'))},
        {"cut-short.wav", waveBytes(1, 2, 22050, 16, 0xFFFFFFF0u, std::string(7, '\x11'))},
        {"no-samples.wav", waveBytes(1, 1, 22050, 16, 0, "")},
        {"huge-chunk.wav", std::string("RIFF\xff\xff\xff\xffWAVEjunk\xff\xff\xff\xff", 20)},
    };
    for (const auto& file : damaged) {
      std::ofstream(folder / file.name, std::ios::binary) << file.bytes;
    }
    const std::string errors = standardErrorDuring(folder / "stderr.txt", [&] {
      for (const fs::path& moduleFolder : {fs::path(PELORIN_SOUND_PLAYER_DIR), folder}) {
        QtSoundPlayer player({moduleFolder});
        player.play(folder / "missing.wav");
        for (const auto& file : damaged) {
          player.play(folder / file.name);
          QTest::qWait(20);
        }
        player.play(fs::path(PELORIN_SOURCE_DIR) / "data" / "qelpin.wav");
        QTest::qWait(1500);
      }
    });
    QVERIFY2(errors.empty(), errors.c_str());
  }
#endif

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
    // The time is printed only: the catch log benchmark holds it to its
    // figure, where a loaded machine cannot fail the suite.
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
