#include <QtTest>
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
  // A corner of 48 pixels on one screen, off its panel, is enough to take
  // hold of; a window smaller than that needs all of itself shown; parts
  // on two screens do not add up.
  void enoughShowsOnOneScreen_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<bool>("enough");
    QTest::newRow("inside") << QRect(100, 100, 152, 166) << true;
    QTest::newRow("48 left on the left edge") << QRect(-104, 100, 152, 166) << true;
    QTest::newRow("47 left on the left edge") << QRect(-105, 100, 152, 166) << false;
    QTest::newRow("48 above the panel") << QRect(100, 946, 152, 166) << true;
    QTest::newRow("in the panel only") << QRect(100, 960, 152, 166) << false;
    QTest::newRow("split 40 and 40 over the two") << QRect(1240, 300, 80, 166) << false;
    QTest::newRow("small and whole") << QRect(10, 10, 30, 30) << true;
    QTest::newRow("small, a pixel off") << QRect(-1, 10, 30, 30) << false;
    QTest::newRow("below the right screen") << QRect(1500, 790, 152, 166) << false;
    QTest::newRow("far off") << QRect(5000, 5000, 152, 166) << false;
  }
  void enoughShowsOnOneScreen() {
    QFETCH(QRect, window);
    QFETCH(bool, enough);
    QCOMPARE(placement::showsEnough(window, kScreens), enough);
  }

  // A saved place that shows enough is kept; one lost off the screens puts
  // the frame in the middle of the primary screen's free area; nothing
  // saved, or no screen at all, leaves the place to the system.
  void restoredPosition() {
    const QSize client(152, 166), frame(160, 190);
    QCOMPARE(placement::restoredPosition(QPoint(30, 40), client, frame, kScreens, kLeft),
             std::optional<QPoint>(QPoint(30, 40)));
    QCOMPARE(placement::restoredPosition(QPoint(1900, 500), client, frame, kScreens, kLeft),
             std::optional<QPoint>(QPoint(1900, 500)));
    QCOMPARE(placement::restoredPosition(QPoint(-3000, 200), client, frame, kScreens, kLeft),
             std::optional<QPoint>(QPoint(640 - 80, 497 - 95)));
    QCOMPARE(placement::restoredPosition(QPoint(5000, 5000), client, frame, kScreens, kRight),
             std::optional<QPoint>(QPoint(1680 - 80, 500 - 95)));
    QCOMPARE(placement::restoredPosition(std::nullopt, client, frame, kScreens, kLeft),
             std::optional<QPoint>());
    QCOMPARE(placement::restoredPosition(QPoint(30, 40), client, frame, {}, std::nullopt),
             std::optional<QPoint>());
  }

  // How much must show is asked of the height as of the width: a saved
  // place that leaves the whole width on a screen but a sliver of the height
  // (above its panel or below its top), or the whole height but a sliver of
  // the width, puts the window in the middle of the primary screen; a corner
  // of 48 pixels each way keeps it where it was.
  void restoredPositionNeedsHeightAsWidth_data() {
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<bool>("kept");
    QTest::newRow("whole width, 20 rows above the panel") << QPoint(300, 994 - 20) << false;
    QTest::newRow("whole width, 20 rows below the top") << QPoint(300, 20 - 166) << false;
    QTest::newRow("whole width, 47 rows above the panel") << QPoint(300, 994 - 47) << false;
    QTest::newRow("whole width, 48 rows above the panel") << QPoint(300, 994 - 48) << true;
    QTest::newRow("whole height, 20 columns at the left") << QPoint(20 - 152, 300) << false;
    QTest::newRow("whole height, 48 columns at the right") << QPoint(1280 + 800 - 48, 300) << true;
  }
  void restoredPositionNeedsHeightAsWidth() {
    QFETCH(QPoint, saved);
    QFETCH(bool, kept);
    const QSize client(152, 166), frame(160, 190);
    const QPoint middle(640 - 80, 497 - 95);
    QCOMPARE(placement::restoredPosition(saved, client, frame, kScreens, kLeft),
             std::optional<QPoint>(kept ? saved : middle));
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
