#pragma once

#include <cstdint>

#include "toolkit/SheetLayout.h"

namespace pelorin {

// The window's fixed layout in client pixels, and its two timers: what both
// front ends build and what the scenario runner's clicks hit.
using ControlRect = PixelRect;

namespace layout {

inline constexpr int kClientWidth = 152;
inline constexpr int kClientHeight = 166;

// The hot spot that opens the catch log lies on the tackle box of the scenes.
inline constexpr ControlRect kImage1 = sheet_layout::place::kTackleBox;
// At most this tall; a toolkit may shorten it to whole rows.
inline constexpr ControlRect kList1{0, 8, 153, 112};
inline constexpr ControlRect kCommand1{72, 128, 17, 17};
inline constexpr ControlRect kCheck1{16, 128, 121, 17};

// Line1 at its designed place, where the resting scenes hang it; its lower
// end's y never changes.
inline constexpr float kLine1X1 = sheet_layout::line::kIdle.topX;
inline constexpr float kLine1Y1 = sheet_layout::line::kIdle.topY;
inline constexpr float kLine1X2 = sheet_layout::line::kIdle.bottomX;
inline constexpr float kLine1Y2 = sheet_layout::line::kBottomY;

inline constexpr std::int64_t kTimer1PeriodMs = 100;
inline constexpr std::int64_t kTimer2PeriodMs = 420;

}  // namespace layout
}  // namespace pelorin
