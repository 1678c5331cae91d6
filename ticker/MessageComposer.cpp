#include "ticker/MessageComposer.h"

namespace pelorin {

// TODO: the composer lands with the message ticker.
Text MSset(MessageComposerContext&) {
  return Text::blanks(13) + Text::fromBytes("^__") + Text::blanks(13);
}

}  // namespace pelorin
