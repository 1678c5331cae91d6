#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

namespace pelorin {

// The strip above the scene of a window without a frame: the caption whole
// in a Japanese face, the bite's cue included, and a close box at its right.
// A drag of it moves the window: the window manager's own move where it
// offers one (QWindow::startSystemMove), else the strip follows the
// pointer itself. A right click is the window's, which opens the menu.
class CaptionStrip final : public QWidget {
 public:
  // Its height in the scene's pixels, which the zoom enlarges.
  static constexpr int kRows = 16;

  explicit CaptionStrip(QWidget& window);

  void setCaption(const QString& caption);
  const QString& caption() const { return caption_; }
  void setZoom(int zoom);
  // The close box, in the strip's pixels.
  QRect closeBox() const;
  // Where the caption's text is drawn, in the strip's pixels.
  QRect textArea() const;
  // Whether the last drag moved the window itself, for want of the window
  // manager's move.
  bool movedByHand() const { return movedByHand_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget& window_;
  QString caption_;
  int zoom_ = 1;
  // Where a drag moved by hand took hold: the pointer on the desktop and
  // the window's top left then.
  std::optional<std::pair<QPoint, QPoint>> drag_;
  bool closePressed_ = false;
  bool movedByHand_ = false;
};

}  // namespace pelorin
