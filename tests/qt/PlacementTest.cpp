#include <QtTest>
#include <cstddef>
#include <optional>
#include <vector>

#include "front/qt/Placement.h"

namespace pelorin {

using placement::Screen;

namespace {

// Two screens side by side, the left one with a panel of 30 pixels along
// its bottom, the right one lower and smaller.
const Screen kLeft{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 994)};
const Screen kRight{QRect(1280, 200, 800, 600), QRect(1280, 200, 800, 600)};
const std::vector<Screen> kScreens{kLeft, kRight};

}  // namespace

// Placement worked out on plain rectangles, with no window and no screen.
class PlacementTest final : public QObject {
  Q_OBJECT

 private slots:
  // All of a frame on one screen, off its panel; touching the edges is on
  // it, a pixel over is not, and halves on two screens are on neither.
  void wholeOnAScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("whole");
    QTest::newRow("inside") << QRect(100, 100, 160, 190) << true;
    QTest::newRow("at the top left corner") << QRect(0, 0, 160, 190) << true;
    QTest::newRow("down to the panel") << QRect(100, 994 - 190, 160, 190) << true;
    QTest::newRow("a row into the panel") << QRect(100, 995 - 190, 160, 190) << false;
    QTest::newRow("a pixel off the left") << QRect(-1, 100, 160, 190) << false;
    QTest::newRow("all but 48 off the left") << QRect(48 - 160, 100, 160, 190) << false;
    QTest::newRow("over the two screens") << QRect(1240, 300, 80, 190) << false;
    QTest::newRow("on the right screen") << QRect(1300, 300, 160, 190) << true;
    QTest::newRow("above the right screen") << QRect(1300, 100, 160, 190) << false;
    QTest::newRow("far off") << QRect(5000, 5000, 160, 190) << false;
  }
  void wholeOnAScreen() {
    QFETCH(QRect, frame);
    QFETCH(bool, whole);
    QCOMPARE(placement::wholeOnAScreen(frame, kScreens), whole);
  }

  // A saved place where all of the window shows is kept; one partly off its
  // screen, a sliver of it or most of it, comes onto that screen just far
  // enough, whole; one on no screen goes to the middle of the primary
  // screen's free area; with nothing saved the window starts at the bottom
  // right of it; with no screen at all the system places it.
  void restoredPosition_data() {
    QTest::addColumn<std::optional<QPoint>>("saved");
    QTest::addColumn<std::optional<QPoint>>("at");
    const auto at = [](int x, int y) { return std::optional<QPoint>(QPoint(x, y)); };
    QTest::newRow("whole") << at(30, 40) << at(30, 40);
    QTest::newRow("whole on the right screen") << at(1900, 500) << at(1900, 500);
    QTest::newRow("a corner of 48 at the left") << at(48 - 160, 300) << at(0, 300);
    QTest::newRow("20 rows above the panel") << at(300, 994 - 20) << at(300, 994 - 190);
    QTest::newRow("20 rows below the top") << at(300, 20 - 190) << at(300, 0);
    QTest::newRow("20 columns at the left") << at(20 - 160, 300) << at(0, 300);
    QTest::newRow("48 columns at the right") << at(2080 - 48, 300) << at(2080 - 160, 300);
    QTest::newRow("mostly on the right screen") << at(1260, 300) << at(1280, 300);
    QTest::newRow("mostly on the left screen") << at(1190, 300) << at(1280 - 160, 300);
    QTest::newRow("below the right screen") << at(1500, 790) << at(1500, 800 - 190);
    QTest::newRow("on no screen") << at(-3000, 200) << at(640 - 80, 497 - 95);
    QTest::newRow("far off") << at(5000, 5000) << at(640 - 80, 497 - 95);
    QTest::newRow("nothing saved") << std::optional<QPoint>() << at(1280 - 160, 994 - 190);
  }
  void restoredPosition() {
    QFETCH(std::optional<QPoint>, saved);
    QFETCH(std::optional<QPoint>, at);
    const QSize frame(160, 190);
    QCOMPARE(placement::restoredPosition(saved, frame, kScreens, kLeft), at);
    if (saved && at == saved) {
      QVERIFY(placement::wholeOnAScreen(QRect(*saved, frame), kScreens));
    }
    QCOMPARE(placement::restoredPosition(saved, frame, {}, std::nullopt), std::optional<QPoint>());
  }

  // The first place is the primary screen's bottom right corner, above its
  // panel, frame and all; a frame larger than the screen keeps its top left.
  void firstPosition() {
    QCOMPARE(placement::firstPosition(QSize(160, 190), kLeft), QPoint(1120, 804));
    QCOMPARE(placement::firstPosition(QSize(624, 590), kRight), QPoint(2080 - 624, 800 - 590));
    QCOMPARE(placement::firstPosition(QSize(900, 700), kRight), QPoint(1280, 200));
  }

  // The screen that holds the most of a frame, off the panels; none for a
  // frame on no screen.
  void screenHolding() {
    const auto whole = [](const std::optional<Screen>& screen) {
      return screen ? screen->whole : QRect();
    };
    QCOMPARE(whole(placement::screenHolding(QRect(1200, 300, 160, 190), kScreens)), kLeft.whole);
    QCOMPARE(whole(placement::screenHolding(QRect(1260, 300, 160, 190), kScreens)), kRight.whole);
    QCOMPARE(whole(placement::screenHolding(QRect(100, 994, 160, 190), kScreens)), QRect());
    QCOMPARE(whole(placement::screenHolding(QRect(5000, 0, 160, 190), kScreens)), QRect());
  }

  // The album opens at the window's right, its top level with the window's;
  // at its left when the right has no room; where neither has, at the side
  // with more room, over the window; and always whole on the screen.
  void besidePosition_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("album");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("right") << QRect(100, 100, 160, 190) << QSize(620, 800) << QPoint(260, 100);
    QTest::newRow("right, moved up off the panel")
        << QRect(100, 700, 160, 190) << QSize(620, 800) << QPoint(260, 994 - 800);
    QTest::newRow("left of a window at the bottom right")
        << QRect(1120, 804, 160, 190) << QSize(620, 800) << QPoint(500, 994 - 800);
    QTest::newRow("neither side, more room at the right")
        << QRect(400, 100, 160, 190) << QSize(1000, 800) << QPoint(1280 - 1000, 100);
    QTest::newRow("neither side, more room at the left")
        << QRect(700, 100, 160, 190) << QSize(1000, 800) << QPoint(0, 100);
  }
  void besidePosition() {
    QFETCH(QRect, window);
    QFETCH(QSize, album);
    QFETCH(QPoint, at);
    QCOMPARE(placement::besidePosition(window, album, kLeft.available), at);
    QVERIFY(kLeft.available.contains(QRect(at, album)));
  }

  // The largest zoom whose size fits, from the largest down; the smallest
  // when none does.
  void largestFitting() {
    const std::vector<QSize> sizes{QSize(2400, 3000), QSize(1800, 2200), QSize(1200, 1500),
                                   QSize(600, 750)};
    QCOMPARE(placement::largestFitting(sizes, QSize(2400, 3000)), std::size_t{0});
    QCOMPARE(placement::largestFitting(sizes, QSize(1366, 1500)), std::size_t{2});
    QCOMPARE(placement::largestFitting(sizes, QSize(1366, 1499)), std::size_t{3});
    QCOMPARE(placement::largestFitting(sizes, QSize(1024, 700)), std::size_t{3});
  }

  // A frame belongs to the screen its centre is on, the panel included;
  // between screens, to the one the window system names.
  void screenOfTheFrame() {
    const auto whole = [](const std::optional<Screen>& screen) {
      return screen ? screen->whole : QRect();
    };
    QCOMPARE(whole(placement::screenOf(QRect(1300, 300, 152, 166), kScreens, kLeft)), kRight.whole);
    QCOMPARE(whole(placement::screenOf(QRect(100, 930, 152, 166), kScreens, kRight)), kLeft.whole);
    QCOMPARE(whole(placement::screenOf(QRect(1500, 900, 152, 166), kScreens, kLeft)), kLeft.whole);
    QCOMPARE(whole(placement::screenOf(QRect(1500, 900, 152, 166), kScreens, std::nullopt)),
             QRect());
  }

  // A frame that grew off its screen comes back just far enough, its right
  // and bottom edges first, so a frame larger than the screen keeps its top
  // left, and its title bar, on it.
  void keptOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("on it") << QRect(100, 100, 616, 690) << QPoint(100, 100);
    QTest::newRow("off the right") << QRect(1000, 100, 616, 690) << QPoint(1280 - 616, 100);
    QTest::newRow("into the panel") << QRect(100, 500, 616, 690) << QPoint(100, 994 - 690);
    QTest::newRow("off the top left") << QRect(-20, -5, 616, 690) << QPoint(0, 0);
    QTest::newRow("larger than the screen") << QRect(300, 200, 1400, 1100) << QPoint(0, 0);
  }
  void keptOnScreen() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, at);
    QCOMPARE(placement::keptOnScreen(frame, kLeft.available), at);
  }
};

}  // namespace pelorin

QTEST_APPLESS_MAIN(pelorin::PlacementTest)
#include "PlacementTest.moc"
