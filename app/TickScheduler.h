#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "app/Form1.h"

namespace pelorin {

// Timer1 for a front end that sleeps through the quiet ticks and wakes only
// for those that change something. Tick k falls due k periods after the
// start. The front end tells the time as the number of whole periods since
// the start, so at `now` the ticks 1 to now are due; it keeps a timer armed
// for wakeTick(), asks catchUp() before it handles anything else, and
// settle() after each handler.
//
// The ticking program runs a tick when it falls due if its thread is free
// then, and a tick that falls due several times while the thread is busy is
// delivered once. A sleeping front end is free through every quiet tick, so
// each of those runs; the ticks that fall due while a handler runs, or while
// the program is kept from waking for the tick it armed for, give one tick.
class TickScheduler {
 public:
  // runTick runs one Timer1 tick the way the front end delivers it.
  TickScheduler(const Form1& form, std::function<void()> runTick)
      : form_(form), runTick_(std::move(runTick)) {}

  // Ticks count from now on: tick 1 falls due one period later.
  void restart() { last_ = 0; }
  // Runs the ticks due by `now`, in order; answers whether any ran.
  bool catchUp(std::int64_t now);
  // After a handler that ended at `now`: the ticks that fell due while it
  // ran are one tick, which stays due.
  void settle(std::int64_t now);
  // The tick to wake for: the next one that changes something.
  std::int64_t wakeTick() const { return last_ + 1 + form_.quietTicksAhead(); }
  // The last tick that ran or was folded into a late one.
  std::int64_t lastTick() const { return last_; }

 private:
  const Form1& form_;
  std::function<void()> runTick_;
  std::int64_t last_ = 0;
  // A tick's handler may run an event loop of its own (an error report);
  // the events there find the catch-up already under way.
  bool running_ = false;
};

}  // namespace pelorin
