#pragma once

#include "runtime/Clock.h"
#include "runtime/DateTime.h"

namespace pelorin::test {

// A clock that reads whatever the test sets, and nothing else: time stands
// still between two settings. Unset, it reads Monday 4 January 1999,
// 15:07:00, a moment every macro of the ticker has a plain value for.
class FixedClock final : public Clock {
 public:
  FixedClock() = default;
  explicit FixedClock(const DateTime& at) : reading(at) {}

  DateTime now() const override { return reading; }

  DateTime reading{Date{1999, 1, 4}, TimeOfDay{15, 7, 0}};
};

}  // namespace pelorin::test
