#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "app/Form1.h"
#include "app/TickScheduler.h"

namespace pelorin {

// Timer1 for the window, awake only for the ticks that change something.
// Its timer is armed for the next such tick; the quiet ticks before it run
// when that tick falls due or, earlier, when anything else happens: every
// input event, paint, close and timer event of the program passes here
// first, to whichever object it goes, so a click on a control finds the
// game where the ticking program would have it.
class Timer1Driver final : public QObject {
 public:
  // runTick delivers one tick; it must not come back here to settle.
  Timer1Driver(const Form1& form, std::function<void()> runTick);
  ~Timer1Driver() override;

  // Tick 1 falls due one period from now.
  void start();
  void stop();
  bool isActive() const { return started_; }
  // The single-shot timer armed for the next tick that changes something.
  QTimer& timer() { return timer_; }

  // Runs the ticks that have fallen due; before any other handler.
  void catchUp();
  // After a handler: what fell due while it ran is one tick.
  void settle();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::int64_t now() const;
  void arm();

  TickScheduler scheduler_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool started_ = false;
  std::int64_t armedFor_ = 0;
};

}  // namespace pelorin
