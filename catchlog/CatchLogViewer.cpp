#include "catchlog/CatchLogViewer.h"

#include <exception>

#include "catchlog/CatchLog.h"

namespace pelorin {

namespace {

void setViewVisible(CatchLogView& view, bool visible) {
  view.list1.setVisible(visible);
  view.command1.setVisible(visible);
  view.check1.setVisible(visible);
}

}  // namespace

void Image1_DblClick(CatchLogView& view, const std::filesystem::path& logFile) {
  setViewVisible(view, true);
  view.list1.clear();
  // A list that cannot take one more item (out of memory, a toolkit limit)
  // ends the listing like a damaged line does: what is listed stays, and
  // nothing is said.
  try {
    readCatchLog(logFile, [&view](std::int16_t fishIndex, std::string_view catchText) {
      view.list1.addItem(Text::fromBytes(catchText));
      view.list1.setItemData(view.list1.newIndex(), fishIndex);
    });
  } catch (const std::exception&) {
  }
}

std::optional<std::int16_t> List1_DblClick(CatchLogView& view, int cardCount) {
  const int selected = view.list1.listIndex();
  if (selected == -1) return std::nullopt;
  const std::int32_t fishIndex = view.list1.itemData(selected);
  // A number without a card has nothing to show, so its double-click is
  // ignored and the view stays open.
  if (fishIndex < 0 || fishIndex >= cardCount) return std::nullopt;
  setViewVisible(view, false);
  return static_cast<std::int16_t>(fishIndex);
}

void Command1_Click(CatchLogView& view) { setViewVisible(view, false); }

}  // namespace pelorin
