#pragma once

#include <QFont>
#include <QProxyStyle>
#include <QWidget>
#include <memory>

#include "front/qt/QtControls.h"

namespace pelorin {

// The controls in their colours, laid out at the window's zoom: their places,
// their text in a font of the zoom's size, and their parts (the check box's
// box, the list's scroll bar, frames and margins) drawn by the style at that
// size rather than enlarged as a picture.
class ControlLayout {
 public:
  ControlLayout() = default;
  ControlLayout(const ControlLayout&) = delete;
  ControlLayout& operator=(const ControlLayout&) = delete;
  // The view's controls leave the style first (release()).
  ~ControlLayout();

  // The window's size, the hot spot and the view's controls, when made; the
  // scene's top left at the window's pixel `origin`, with as many rows of
  // the window above it (the caption's strip of a window without a frame).
  void layOut(QWidget& window, QWidget& image1, CatchLogWidgets* view, int zoom,
              QPoint origin = {});
  // A view just made: hidden, in its colours, its list as a list box is,
  // the box showing the setting; laid out at the zoom, its fonts as the
  // toolkit gave them kept to scale from.
  void adopt(CatchLogWidgets& view, bool soundTicked);
  // The view's controls back on the application's style.
  static void release(CatchLogWidgets* view);

 private:
  void layOutView(CatchLogWidgets& view);

  int zoom_ = 1;
  QPoint origin_;
  QFont check1Font_, command1Font_, list1Font_;
  // Pixel sizes of the controls' parts at the zoom; none at 1x.
  std::unique_ptr<QProxyStyle> zoomStyle_;
};

}  // namespace pelorin
