#pragma once

#include <cstdint>
#include <functional>

#include "shell/runtime/Clock.h"
#include "shell/runtime/RandomSource.h"
#include "shell/runtime/Text.h"
#include "ticker/MessageTable.h"

namespace pelorin {

// What MSset works on; all of it belongs to the window.
struct MessageComposerContext {
  MessageTable& table;
  std::int16_t& messageCursor;
  const Clock& clock;
  RandomSource& random;
  std::function<bool()> requestSnack;
};

// The next display line: 13 blanks, the chosen message with its macros
// expanded, 13 blanks; or the separator at the end of a pass.
Text MSset(MessageComposerContext& context);

}  // namespace pelorin
