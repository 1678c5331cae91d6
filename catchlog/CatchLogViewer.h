#pragma once

#include <filesystem>

#include "game/AnglerState.h"
#include "shell/toolkit/Controls.h"

namespace pelorin {

// The catch log view: three controls of the main window, open exactly when
// they are visible.
struct CatchLogView {
  ListBox& list1;
  PushButton& command1;
  CheckBox& check1;
};

void Image1_DblClick(CatchLogView& view, const std::filesystem::path& logFile);
void List1_DblClick(CatchLogView& view, AnglerState& angler);
void Command1_Click(CatchLogView& view);

}  // namespace pelorin
