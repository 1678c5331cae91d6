#pragma once

#include <cstdint>

namespace pelorin {

// The window's fixed layout in client pixels, and its two timers: what both
// front ends build and what the scenario runner's clicks hit.
struct ControlRect {
  int x, y, width, height;
  constexpr bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

namespace layout {

inline constexpr int kClientWidth = 152;
inline constexpr int kClientHeight = 166;

inline constexpr ControlRect kImage1{0, 88, 33, 33};
// At most this tall; a toolkit may shorten it to whole rows.
inline constexpr ControlRect kList1{0, 8, 153, 112};
inline constexpr ControlRect kCommand1{72, 128, 17, 17};
inline constexpr ControlRect kCheck1{16, 128, 121, 17};

// Line1 at its designed place; its lower end's y never changes.
inline constexpr float kLine1X1 = 32, kLine1Y1 = 0, kLine1X2 = 24, kLine1Y2 = 152;

inline constexpr std::int64_t kTimer1PeriodMs = 100;
inline constexpr std::int64_t kTimer2PeriodMs = 420;

}  // namespace layout
}  // namespace pelorin
