#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QtTest>

#include "front/pictures/PictureAssets.h"
#include "front/qt/PelorinWindow.h"
#include "tests/qt/WindowRig.h"

namespace pelorin {

using namespace qttest;

namespace {

// What a tool of the X server's prints, as the user's desktop would answer.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(10000)) return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A click of the real pointer, through the X server, where the tray host
// sees it as it sees the user's.
void clickAt(QPoint at, int button = 1) {
  run(QStringLiteral("xdotool"),
      {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
       QStringLiteral("click"), QString::number(button)});
}

// Every window's line in the X server's tree.
QString windowTree() {
  return run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
}

// The program's window in the tray host's panel, where the screen shows it:
// its line in the tree ends in its size and its place on the screen. Qt's
// own idea of it stays where the icon was made, before the host took it in.
QRect dockedIcon() {
  const QString tree = windowTree();
  const qsizetype panel = tree.indexOf(QLatin1String("(\"panel\" \"trayer\")"));
  if (panel < 0) return {};
  // Named, as every window of a program is, by the program.
  const QString named = QStringLiteral("(\"%1\" \"%1\")").arg(QCoreApplication::applicationName());
  const qsizetype icon = tree.indexOf(named, panel);
  if (icon < 0) return {};
  const QString line = tree.mid(icon, tree.indexOf(QLatin1Char('\n'), icon) - icon);
  const QRegularExpressionMatch found =
      QRegularExpression(
          QStringLiteral("(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"))
          .match(line);
  if (!found.hasMatch()) return {};
  return QRect(found.captured(3).toInt(), found.captured(4).toInt(), found.captured(1).toInt(),
               found.captured(2).toInt());
}

QString windowProperty(const QWidget& window, const QString& name) {
  return run(QStringLiteral("xprop"),
             {QStringLiteral("-id"), QString::number(window.winId()), name});
}

// The tray's icon as the screen shows it, in the host's panel.
QImage shown() {
  const QRect at = dockedIcon();
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

int countOf(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

void stepTo(Rig& rig, AnglerPhase phase) {
  rig.angler().nextState = phase;
  rig.angler().delayTicks = 0;
  rig.window.deliver(&Form1::Timer1_Timer);
}

}  // namespace

// The tray's icon under a real tray host (tray_window.sh starts Xvfb,
// openbox and trayer): it docks in the host's panel, a click on it hides the
// window and the next shows it, its menu is the window's, and it shows a
// bite and her absence; a bite also asks for attention for a window that is
// not in front.
class TrayTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { pictures_ = loadPictureSet(); }

  void iconDocksAndTogglesTheWindow() {
    Rig rig(pictures_);
    rig.open();
    QVERIFY(TrayIcon::available());
    rig.window.offerTray();
    TrayIcon* tray = rig.window.tray();
    QVERIFY(tray);
    // Its window sits in the host's panel, as the host's own child.
    QTRY_VERIFY2(!dockedIcon().isEmpty(), qPrintable(windowTree()));
    QCOMPARE(dockedIcon().size(), QSize(22, 22));

    rig.window.windowMenu().refresh();
    QVERIFY(rig.window.windowMenu().hideAction().isVisible());
    const QPoint centre = dockedIcon().center();
    clickAt(centre);
    QTRY_VERIFY(!rig.window.isVisible());
    // A second click soon after is a double-click, which is one click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    clickAt(centre);
    QTRY_VERIFY(rig.window.isVisible());
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);

    // The window's own menu, with "Hide to tray", which the tray undoes.
    clickAt(centre, 3);
    QTRY_VERIFY(rig.window.menu().isVisible());
    rig.window.menu().close();
    rig.window.windowMenu().hideAction().trigger();
    QTRY_VERIFY(!rig.window.isVisible());
    rig.window.windowMenu().refresh();
    QCOMPARE(rig.window.windowMenu().hideAction().text(), QStringLiteral("S&how Pelorin"));
    rig.window.windowMenu().hideAction().trigger();
    QTRY_VERIFY(rig.window.isVisible());

    // The window's closing takes the icon out of the panel with it.
    rig.window.close();
    QTRY_VERIFY(dockedIcon().isEmpty());
  }

  // A bite puts the red badge on the hidden window's icon, her absence
  // greys the hat; back to the title, the icon is the hat again.
  void iconShowsABiteAndHerAbsence() {
    Rig rig(pictures_);
    rig.open();
    rig.window.offerTray();
    TrayIcon& tray = *rig.window.tray();
    QTRY_VERIFY(!dockedIcon().isEmpty());
    rig.window.toggleHidden();
    QTRY_VERIFY(!rig.window.isVisible());
    const QRgb red = qRgb(255, 0, 0);
    const QRgb straw = qRgb(255, 255, 0);
    QTRY_VERIFY(countOf(shown(), straw) > 20);
    const QImage plain = shown();

    stepTo(rig, AnglerPhase::Bite);
    QCOMPARE(tray.mark(), IconMark::Bite);
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("★★ きたっ！ ★★"));
    // The badge's red in the top right quarter, where the plain hat has none.
    const auto topRightRed = [&](const QImage& image) {
      return countOf(image.copy(image.width() / 2, 0, image.width() / 2, image.height() / 2), red);
    };
    QTRY_VERIFY(topRightRed(shown()) > topRightRed(plain) + 10);

    stepTo(rig, AnglerPhase::Away);
    QCOMPARE(tray.mark(), IconMark::Away);
    QTRY_COMPARE(countOf(shown(), straw), 0);

    stepTo(rig, AnglerPhase::Idle);
    QCOMPARE(tray.mark(), IconMark::None);
    QTRY_COMPARE(shown(), plain);
  }

  // A bite asks for attention for the window when another is in front,
  // as a chat program does, until the window is brought to the front.
  void biteAsksForAttention() {
    Rig rig(pictures_);
    rig.open();
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!rig.window.isActiveWindow());
    const auto urgent = [&] {
      return windowProperty(rig.window, QStringLiteral("_NET_WM_STATE"))
          .contains(QLatin1String("_NET_WM_STATE_DEMANDS_ATTENTION"));
    };
    QVERIFY(!urgent());
    stepTo(rig, AnglerPhase::Bite);
    QTRY_VERIFY2(urgent(), qPrintable(windowProperty(rig.window, QStringLiteral("_NET_WM_STATE"))));
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QTRY_VERIFY(!urgent());

    // In front, a bite asks for nothing.
    stepTo(rig, AnglerPhase::Idle);
    stepTo(rig, AnglerPhase::Bite);
    QTest::qWait(200);
    QVERIFY(!urgent());
  }

 private:
  PictureSet pictures_;
};

}  // namespace pelorin

QTEST_MAIN(pelorin::TrayTest)
#include "TrayTest.moc"
