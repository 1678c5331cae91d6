#include "app/TickScheduler.h"

#include <algorithm>

namespace pelorin {

bool TickScheduler::catchUp(std::int64_t now) {
  if (running_ || now <= last_) return false;
  running_ = true;
  // The quiet ticks fell due while the front end slept, free to run them.
  const std::int64_t quiet = std::min<std::int64_t>(form_.quietTicksAhead(), now - last_);
  for (std::int64_t i = 0; i < quiet; ++i) {
    runTick_();
    ++last_;
  }
  // The front end was to wake for the next one. When later ticks are due as
  // well, it woke a period late or more: whatever kept it, a late timer
  // gives one tick for them all.
  if (last_ < now) {
    runTick_();
    last_ = now;
  }
  running_ = false;
  return true;
}

void TickScheduler::settle(std::int64_t now) {
  if (!running_ && now - last_ >= 2) last_ = now - 1;
}

}  // namespace pelorin
