#pragma once

#include "runtime/DateTime.h"

namespace pelorin {

// Today's date and the time of day, in local time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime now() const override;
};

}  // namespace pelorin
