#pragma once

#include <array>
#include <cstdint>

#include "runtime/Text.h"

namespace pelorin {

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
};

}  // namespace pelorin
