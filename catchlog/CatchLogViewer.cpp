#include "catchlog/CatchLogViewer.h"

#include <exception>

#include "catchlog/CatchLog.h"
#include "game/FishCatalog.h"
#include "game/LineFight.h"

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

void List1_DblClick(CatchLogView& view, AnglerState& angler) {
  const int selected = view.list1.listIndex();
  if (selected == -1) return;
  const std::int32_t fishIndex = view.list1.itemData(selected);
  // Only a hand-edited line can carry a number outside the catalog. It has no
  // card to show, so its double-click is ignored and the view stays open.
  if (!FishCatalog::isIndex(fishIndex)) return;
  setViewVisible(view, false);
  ShowFishCard(angler, static_cast<std::int16_t>(fishIndex));
}

void Command1_Click(CatchLogView& view) { setViewVisible(view, false); }

}  // namespace pelorin
