/*
 * Holds the fixed fish data, which fill copies into a catalog's parallel arrays, and checks the
 * longest name at compile time.
 */
#include "game/FishCatalog.h"

#include <algorithm>
#include <string_view>

namespace pelorin {

namespace {

struct Entry {
  std::string_view name;
  std::int16_t pull;
  std::int16_t levels;
};

// A row's position is the fish's index, so reordering changes which fish a logged catch means; a
// missing row still compiles, as an empty last entry.
constexpr std::array<Entry, FishCatalog::kSize> kEntries = {{
    {"人魚さん", 2, 3},
    {"ひげおやじ", 3, 3},
    {"半魚人", 2, 3},
    {"たいやきくん", 1, 2},
    {"うみねこ", 2, 2},
    {"ししゃも", 1, 2},
    {"核廃棄物", 1, 3},
    {"クリオネ", 1, 2},
    {"フェイスハガー", 2, 3},
    {"ヤリマンボウ", 3, 3},
    {"サッコファリンクス", 2, 3},
    {"金魚", 1, 2},
    {"ワラ人形", 1, 2},
    {"シーラカンス", 3, 3},
    {"オウムガイ", 2, 3},
    {"ウミイグアナ", 2, 3},
}};

constexpr std::size_t longestName() {
  std::size_t longest = 0;
  for (const Entry& entry : kEntries) longest = std::max(longest, entry.name.size());
  return longest;
}
static_assert(longestName() == FishCatalog::kLongestName);

}  // namespace

// Until this runs, pulls and levels are zero for every fish.
void FishCatalog::fill() {
  for (size_t i = 0; i < kEntries.size(); ++i) {
    pulls[i] = kEntries[i].pull;
    levels[i] = kEntries[i].levels;
    names[i] = Text::fromUtf8(kEntries[i].name);
  }
}

}  // namespace pelorin
