#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/Form1.h"
#include "front/qt/CatchListModel.h"
#include "front/qt/QtControls.h"
#include "front/qt/Timer1Driver.h"

namespace pelorin {

// The window of the program: it owns the widgets and the two timers, hands
// every event to Form1, and shows the image Form1 painted. The game itself
// lives in Form1.
class PelorinWindow final : public QWidget {
 public:
  static constexpr int kWidth = PersistentImage::kWidth;
  static constexpr int kHeight = PersistentImage::kHeight;

  // onFatal receives the report of an error that ends the program; after it
  // the window delivers no more events.
  PelorinWindow(const Runtime& runtime, const PictureSet& pictures,
                std::function<void(const std::string&)> onFatal);

  // The start-up sequence; a RuntimeError from it means no window.
  void load();
  // Both timers from now on.
  void start();
  // then runs once, from the event loop, after the first frame is painted:
  // work the first frame does not need waits until it is on the screen.
  void whenFirstPainted(std::function<void()> then) { firstPainted_ = std::move(then); }

  Form1& form() { return form_; }
  const QtLine& line1() const { return line_; }
  CatchListView& list1() { return list1View_; }
  CatchListModel& list1Items() { return list1Items_; }
  WholePushButton& command1() { return command1Button_; }
  WholeCheckBox& check1() { return check1Box_; }
  HotSpot& image1() { return image1_; }
  QTimer& timer1() { return timer1_.timer(); }
  Timer1Driver& timer1Driver() { return timer1_; }
  QTimer& timer2() { return timer2_; }

  // One event to Form1, and then whatever it changed onto the screen; the
  // Timer1 ticks that fell due before it run first.
  void deliver(void (Form1::*handler)());

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void handle(void (Form1::*handler)());

  // Stacked in this order, each above the ones before it.
  HotSpot image1_;
  WholeCheckBox check1Box_;
  WholePushButton command1Button_;
  CatchListModel list1Items_;
  CatchListView list1View_;

  QtCaption caption_{*this};
  QtLine line_{*this};
  QtListBox list1_{list1View_, list1Items_};
  QtPushButton command1_{command1Button_};
  QtCheckBox check1_{check1Box_};
  QtSoundPlayer sound_;
  Form1 form_;

  Timer1Driver timer1_{form_, [this] { handle(&Form1::Timer1_Timer); }};
  QTimer timer2_;
  std::function<void(const std::string&)> onFatal_;
  std::function<void()> firstPainted_;
  bool pressed_ = false;
  bool failed_ = false;
};

}  // namespace pelorin
