#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/Text.h"

namespace pelorin {

// The sixteen catches. The index is a fish's identity everywhere: in the
// angler's state, in the catch log and on the card sheet.
struct FishCatalog {
  static constexpr int kSize = 16;
  // The bytes of the longest name in UTF-8, the longer of its two encodings
  // (サッコファリンクス, nine characters); FishCatalog.cpp holds it to the names.
  static constexpr std::size_t kLongestName = 27;

  std::array<std::int16_t, kSize> pulls{};
  std::array<std::int16_t, kSize> levels{};
  std::array<Text, kSize> names;

  // Entries 0 to 15, in index order.
  void fill();
  static bool isIndex(int index) { return index >= 0 && index < kSize; }
};

}  // namespace pelorin
