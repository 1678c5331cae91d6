// A bare Qt window of pelorin's size and caption bar that paints one image and
// does nothing else: no timers, no children, no pictures, no sound. Measured
// beside pelorin, it shows what the toolkit alone costs.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kWidth = 152;
constexpr int kHeight = 166;

class BareWindow final : public QWidget {
 public:
  BareWindow()
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
        image_(kWidth, kHeight, QImage::Format_RGB32) {
    // Pelorin's background colour, so one pixel test finds either window's
    // first frame.
    image_.fill(QColor(0, 128, 0));
    setWindowTitle(QStringLiteral("Pelorin"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  BareWindow window;
  window.show();
  return application.exec();
}
