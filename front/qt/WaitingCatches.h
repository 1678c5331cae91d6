#pragma once

#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/Form1.h"

namespace pelorin {

// What the window shows and says of the landed fish whose records wait for
// the catch log's lock, which another program holds (Form1::waitingCatches):
// a small notice over the scene's top left while any waits, and a line on
// standard error each time their number changes; at closing, while any still
// waits, a question whether to close all the same, and then their records on
// standard error, so that they can be added to the log by hand. The game's
// own captions stay as they are.
class WaitingCatches {
 public:
  // Asks whether to close with `count` catches unwritten, `records` their
  // lines; true to close. The window's own asks with a dialog.
  using Question = std::function<bool(std::size_t count, const QString& records)>;

  WaitingCatches(QWidget& window, std::filesystem::path log);

  // Form1 tells of a new number waiting.
  void changed(std::size_t waiting);
  // The notice at the window's zoom, over the top left of the scene, whose
  // top left is the window's pixel `origin` (below the strip of a window
  // without a frame).
  void setZoom(int zoom, QPoint origin = {});
  // The notice's pixels in the window while it shows, for the frames to
  // leave to Qt.
  QRegion area() const;
  // The notice, while it shows; null otherwise.
  const QLabel* notice() const;

  // Whether the window may close with these still waiting, which it has just
  // tried to write once more; says on standard error what is not written when
  // it does.
  bool mayClose(const std::vector<Form1::WaitingCatch>& waiting);
  // In place of the dialog.
  void askWith(Question question) { question_ = std::move(question); }

 private:
  void layOut();

  QWidget& window_;
  int zoom_ = 1;
  QPoint origin_;
  std::filesystem::path log_;
  QPointer<QLabel> notice_;
  Question question_;
};

}  // namespace pelorin
