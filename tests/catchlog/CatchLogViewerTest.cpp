#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "catchlog/CatchLogViewer.h"
#include "front/sim/HeadlessControls.h"
#include "tests/support/TestFolder.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

fs::path logWith(const std::string& bytes) {
  fs::path log = test::testFolder("viewer-") / "qelpin.dat";
  test::writeFile(log, bytes);
  return log;
}

const std::string kThreeLines =
    " 3 03/12 14:05 A\r\n 12           11/30 06:41 B\r\n 99 01/02 23:59 C\r\n";

// Controls that note every call the viewer makes, in order.
struct CallLog {
  std::vector<std::string> calls;
};

class LoggingListBox final : public ListBox {
 public:
  LoggingListBox(CallLog& log, int refuseFrom = -1) : log_(log), refuseFrom_(refuseFrom) {}
  void setVisible(bool visible) override {
    log_.calls.push_back(visible ? "show List1" : "hide List1");
  }
  void clear() override {
    log_.calls.push_back("clear List1");
    items_.clear();
  }
  void addItem(const Text& item) override {
    if (static_cast<int>(items_.size()) == refuseFrom_) throw std::bad_alloc();
    log_.calls.push_back("add " + item.toUtf8());
    items_.push_back({item.toUtf8(), 0});
  }
  int newIndex() const override { return static_cast<int>(items_.size()) - 1; }
  std::int32_t itemData(int index) const override {
    return items_.at(static_cast<size_t>(index)).second;
  }
  void setItemData(int index, std::int32_t data) override {
    log_.calls.push_back("data " + std::to_string(index) + "=" + std::to_string(data));
    items_.at(static_cast<size_t>(index)).second = data;
  }
  int listIndex() const override { return selected; }

  int selected = -1;

 private:
  CallLog& log_;
  int refuseFrom_;
  std::vector<std::pair<std::string, std::int32_t>> items_;
};

class LoggingButton final : public PushButton {
 public:
  explicit LoggingButton(CallLog& log) : log_(log) {}
  void setVisible(bool visible) override {
    log_.calls.push_back(visible ? "show Command1" : "hide Command1");
  }

 private:
  CallLog& log_;
};

class LoggingCheckBox final : public CheckBox {
 public:
  explicit LoggingCheckBox(CallLog& log) : log_(log) {}
  void setVisible(bool visible) override {
    log_.calls.push_back(visible ? "show Check1" : "hide Check1");
  }
  int value() const override { return 1; }

 private:
  CallLog& log_;
};

struct LoggingView {
  explicit LoggingView(int refuseFrom = -1) : list1(log, refuseFrom), command1(log), check1(log) {}
  CallLog log;
  LoggingListBox list1;
  LoggingButton command1;
  LoggingCheckBox check1;
  CatchLogView view{list1, command1, check1};
};

// Opening shows the three controls in order, empties the list and adds each
// record with its number as it is read; closing hides them in order and
// touches nothing else.
TEST(CatchLogViewer, OpensFillsAndClosesInOrder) {
  LoggingView v;
  Image1_DblClick(v.view, logWith(kThreeLines));
  Command1_Click(v.view);
  EXPECT_EQ(v.log.calls,
            (std::vector<std::string>{"show List1", "show Command1", "show Check1", "clear List1",
                                      "add 03/12 14:05 A", "data 0=3", "add 11/30 06:41 B",
                                      "data 1=12", "add 01/02 23:59 C", "data 2=99", "hide List1",
                                      "hide Command1", "hide Check1"}));
}

// A list that refuses an item ends the listing quietly: the view stays open
// with the items it took.
TEST(CatchLogViewer, ListThatRefusesAnItemStopsQuietly) {
  LoggingView v(/*refuseFrom=*/1);
  EXPECT_NO_THROW(Image1_DblClick(v.view, logWith(kThreeLines)));
  EXPECT_EQ(v.log.calls,
            (std::vector<std::string>{"show List1", "show Command1", "show Check1", "clear List1",
                                      "add 03/12 14:05 A", "data 0=3"}));
}

// A double-click in the list hands back the selected catch once the view has
// closed for it; with no selection, or on a number that names no card, it
// does nothing at all.
TEST(CatchLogViewer, DoubleClickOnTheList) {
  struct Case {
    const char* what;
    int selected;
    std::optional<std::int16_t> chosen;
  };
  const std::vector<Case> cases = {
      {"catalog fish", 1, 12},
      {"first catalog fish", 0, 3},
      {"no selection", -1, std::nullopt},
      {"number outside the catalog", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    LoggingView v;
    Image1_DblClick(v.view, logWith(kThreeLines));
    v.log.calls.clear();
    v.list1.selected = c.selected;
    EXPECT_EQ(List1_DblClick(v.view, 16), c.chosen) << c.what;
    const std::vector<std::string> hidden = {"hide List1", "hide Command1", "hide Check1"};
    EXPECT_EQ(v.log.calls, c.chosen ? hidden : std::vector<std::string>()) << c.what;
  }
}

// The headless list keeps its items and selection while the view is closed.
TEST(CatchLogViewer, HiddenListKeepsItemsAndSelection) {
  HeadlessToolkit controls;
  CatchLogView view{controls.list1, controls.command1, controls.check1};
  Image1_DblClick(view, logWith(kThreeLines));
  controls.list1.select(1);
  EXPECT_EQ(List1_DblClick(view, 16), std::optional<std::int16_t>(12));
  EXPECT_FALSE(controls.list1.visible());
  EXPECT_FALSE(controls.command1.visible());
  EXPECT_FALSE(controls.check1.visible());
  EXPECT_EQ(controls.list1.count(), 3);
  EXPECT_EQ(controls.list1.listIndex(), 1);
  EXPECT_EQ(controls.list1.item(2).data, 99);
}

}  // namespace
}  // namespace pelorin
