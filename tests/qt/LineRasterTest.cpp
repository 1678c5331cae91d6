#include <QImage>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/Frame.h"
#include "toolkit/PersistentImage.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

constexpr int kW = Frame::kWidth;
constexpr int kH = Frame::kHeight;

// The scene as the window showed it before the line became pixels of the
// program's own: the line alone, drawn by QPainter over transparent pixels
// in its box, laid over the image.
QImage paintedByQt(const PersistentImage& image, const LineEnds& line, QRgb ink) {
  QImage scene =
      QImage(reinterpret_cast<const uchar*>(image.data()), kW, kH, kW * 4, QImage::Format_RGB32)
          .copy();
  if (!line.visible) return scene;
  const PixelRect b = lineBounds(line);
  const QRect box = QRect(b.x, b.y, b.width, b.height).intersected(QRect(0, 0, kW, kH));
  QImage alone(box.size(), QImage::Format_ARGB32_Premultiplied);
  alone.fill(Qt::transparent);
  {
    QPainter painter(&alone);
    painter.translate(-box.topLeft());
    painter.setClipRect(0, 0, kW, static_cast<int>(layout::kLine1Y2));
    painter.setPen(QPen(QColor::fromRgb(ink), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(line.x1 + 0.5, line.y1),
                     QPointF(line.x2 + 0.5, layout::kLine1Y2 + 0.5));
  }
  QPainter(&scene).drawImage(box.topLeft(), alone);
  return scene;
}

// A scene of stripes, so a pixel the line should have left alone shows.
PersistentImage stripedImage() {
  Picture stripes{kW, kH, {}};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      stripes.pixels.push_back(0xFF000000u |
                               static_cast<std::uint32_t>((x * 7 + y * 3) % 200 + 30));
  PersistentImage image;
  image.PaintPicture(stripes, 0, 0, 0, 0, kW, kH);
  return image;
}

// Where the two differ, as a list a reader can follow.
QString differences(const Frame& frame, const QImage& qt, const LineEnds& line) {
  QStringList wrong;
  for (int y = 0; y < kH && wrong.size() < 6; ++y) {
    for (int x = 0; x < kW && wrong.size() < 6; ++x) {
      if (frame.pixel(x, y) != qt.pixel(x, y)) {
        wrong << QStringLiteral("(%1, %2) %3 against %4")
                     .arg(x)
                     .arg(y)
                     .arg(frame.pixel(x, y), 8, 16)
                     .arg(qt.pixel(x, y), 8, 16);
      }
    }
  }
  return QStringLiteral("line from (%1, %2) to (%3, 152): ")
             .arg(line.x1)
             .arg(line.y1)
             .arg(line.x2) +
         wrong.join(QStringLiteral(", "));
}

}  // namespace

class LineRasterTest final : public QObject {
  Q_OBJECT

 private slots:
  // Every line the game can hang: each scene's rod tip to its resting end
  // swung by -42 to 42, the widest a fish of pull 3 swings it at level 1;
  // the ends off the scene's left edge too. Pixel for pixel what QPainter
  // drew, in two inks.
  void everyLineOfTheGameIsQtsLine() {
    const PersistentImage image = stripedImage();
    namespace line = sheet_layout::line;
    const SceneLine scenes[] = {line::kIdle, line::kBored, line::kAway,  line::kSnack,
                                line::kBite, line::kReel1, line::kReel2, line::kReel3};
    int compared = 0;
    for (const QRgb ink : {QRgb{0xFF000000u}, QRgb{0xFF102030u}}) {
      for (const SceneLine& scene : scenes) {
        for (int swing = -42; swing <= 42; ++swing) {
          const LineEnds ends{true, static_cast<float>(scene.topX), static_cast<float>(scene.topY),
                              static_cast<float>(scene.bottomX + swing)};
          Frame frame;
          frame.compose(image, ends, ink);
          const QImage qt = paintedByQt(image, ends, ink);
          bool same = true;
          for (int y = 0; y < kH && same; ++y) {
            for (int x = 0; x < kW && same; ++x) same = frame.pixel(x, y) == qt.pixel(x, y);
          }
          QVERIFY2(same, qPrintable(differences(frame, qt, ends)));
          ++compared;
        }
      }
    }
    QCOMPARE(compared, 2 * 8 * 85);
  }

  // Lines no scene hangs, steep and flat, leaving the scene on either side:
  // the same rules make the same pixels there too.
  void otherLinesAreQtsLinesToo() {
    const PersistentImage image = stripedImage();
    const std::vector<LineEnds> lines = {
        {true, 0, 0, 0},     {true, 151, 0, 151},   {true, 151, 0, 0},
        {true, 0, 0, 151},   {true, 75, 140, 10},   {true, 10, 150, 140},
        {true, -30, 20, 60}, {true, 200, 40, 100},  {true, 70.25f, 3.5f, 20.75f},
        {true, 5, 151, 6},   {true, 140, 100, -80},
    };
    for (const LineEnds& ends : lines) {
      Frame frame;
      frame.compose(image, ends, 0xFF000000u);
      const QImage qt = paintedByQt(image, ends, 0xFF000000u);
      bool same = true;
      for (int y = 0; y < kH && same; ++y) {
        for (int x = 0; x < kW && same; ++x) same = frame.pixel(x, y) == qt.pixel(x, y);
      }
      QVERIFY2(same, qPrintable(differences(frame, qt, ends)));
    }
  }
};

}  // namespace pelorin

QTEST_APPLESS_MAIN(pelorin::LineRasterTest)
#include "LineRasterTest.moc"
