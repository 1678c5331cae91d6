#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "toolkit/Controls.h"

namespace pelorin {

// The catch log view: three controls of the main window, open exactly when
// they are visible.
struct CatchLogView {
  ListBox& list1;
  PushButton& command1;
  CheckBox& check1;
};

void Image1_DblClick(CatchLogView& view, const std::filesystem::path& logFile);
// The catch whose card is to be shown, once the view has closed for it; nothing
// when no item is selected or the selected one's number is not below
// `cardCount` (only a hand-edited line has such a number: the view stays open).
std::optional<std::int16_t> List1_DblClick(CatchLogView& view, int cardCount);
void Command1_Click(CatchLogView& view);

}  // namespace pelorin
