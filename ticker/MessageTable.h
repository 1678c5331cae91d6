#pragma once

#include <array>
#include <cstdint>

#include "runtime/Text.h"

namespace pelorin {

// A window field as the scheduler compares it, read once at load: a month
// and day as month * 100 + day, a time of day as its seconds after
// midnight. A field that reads as neither is compared as the text it is
// written as.
struct WindowBound {
  static constexpr int kNeither = -1;
  int value = kNeither;
  // The field as written, when it reads as neither.
  Text text;
  bool readable() const { return value != kNeither; }
};

// The messages of the message file, as 101 slots of parallel arrays; a
// MessageEntry is one index across them.
struct MessageTable {
  static constexpr int kSlots = 101;
  static constexpr std::int16_t kComment = 7;
  static constexpr std::int16_t kEndMarker = 9;

  std::array<Text, kSlots> lastShown;
  std::array<std::int16_t, kSlots> kind{};
  std::array<Text, kSlots> fromDate;
  std::array<Text, kSlots> toDate;
  std::array<Text, kSlots> fromTime;
  std::array<Text, kSlots> toTime;
  std::array<Text, kSlots> text;
  // The four window fields as the scheduler compares them, filled from the
  // fields above by readWindowFields (ticker/MessageScheduler.h).
  std::array<WindowBound, kSlots> fromDateBound;
  std::array<WindowBound, kSlots> toDateBound;
  std::array<WindowBound, kSlots> fromTimeBound;
  std::array<WindowBound, kSlots> toTimeBound;
};

}  // namespace pelorin
