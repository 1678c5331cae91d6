#include "catchlog/CatchLogViewer.h"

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
  readCatchLog(logFile, [&view](std::int16_t fishIndex, std::string_view catchText) {
    view.list1.addItem(Text::fromBytes(catchText));
    view.list1.setItemData(view.list1.newIndex(), fishIndex);
  });
}

void List1_DblClick(CatchLogView& view, AnglerState& angler) {
  const int selected = view.list1.listIndex();
  if (selected == -1) return;
  const std::int32_t fishIndex = view.list1.itemData(selected);
  // A hand-edited line may name no fish: it has no card, so nothing happens.
  if (!FishCatalog::isIndex(fishIndex)) return;
  setViewVisible(view, false);
  ShowFishCard(angler, static_cast<std::int16_t>(fishIndex));
}

void Command1_Click(CatchLogView& view) { setViewVisible(view, false); }

}  // namespace pelorin
