#include "ticker/MessageLoader.h"

#include "shell/runtime/RuntimeError.h"

namespace pelorin {

// TODO: the loader lands with the message ticker; until then the table holds
// only its end marker.
void loadMessageTable(const std::filesystem::path&, MessageTable& table, std::int16_t& messageCursor) {
  table.kind[0] = MessageTable::kEndMarker;
  messageCursor = -1;
}

}  // namespace pelorin
