#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Clock.h"
#include "runtime/RandomSource.h"
#include "runtime/Text.h"
#include "ticker/MessageScheduler.h"
#include "ticker/MessageTable.h"
#include "ticker/TickerBand.h"

namespace pelorin {

// What MSset works on; all of it belongs to the window.
struct MessageComposerContext {
  MessageTable& table;
  std::int16_t& messageCursor;
  const Clock& clock;
  RandomSource& random;
  // The angler's RequestSnack: true when she goes on her break.
  std::function<bool()> requestSnack;
};

// The next display line: kLineBlanks blanks, the chosen message with its
// macros expanded, kLineBlanks blanks; or the separator at the end of a pass. Records the
// chosen entry as shown today.
Text MSset(MessageComposerContext& context);

// The body of entry `index` as the ticker shows it at `moment`: its @-macros
// expanded from left to right, then its "/" alternative applied. An "@" that
// is not followed by a digit stays an ordinary character.
Text composeMessageBody(const MessageTable& table, int index, const MessageMoment& moment,
                        RandomSource& random, const std::function<bool()>& requestSnack);

// kLineBlanks blanks, a large fish and two small fish, kLineBlanks blanks.
Text separatorLine();

}  // namespace pelorin
