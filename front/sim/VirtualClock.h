#pragma once

#include <cstdint>

#include "runtime/Clock.h"

namespace pelorin {

// The scenario runner's clock: the reading last set, plus the virtual time
// that has passed since.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(const DateTime& start) : reading_(start) {}

  DateTime now() const override { return addMilliseconds(reading_, elapsedMs_ - setAtMs_); }
  void set(const DateTime& reading) {
    reading_ = reading;
    setAtMs_ = elapsedMs_;
  }
  void advanceTo(std::int64_t virtualMs) { elapsedMs_ = virtualMs; }
  std::int64_t virtualMs() const { return elapsedMs_; }

 private:
  DateTime reading_;
  std::int64_t setAtMs_ = 0;
  std::int64_t elapsedMs_ = 0;
};

}  // namespace pelorin
