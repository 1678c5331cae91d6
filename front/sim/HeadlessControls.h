/*
 * Records what the program does to its controls in plain members, with nothing drawn and nothing
 * heard. The form works through the interfaces in the Toolkit that toolkit() bundles, while the
 * caller keeps the HeadlessToolkit itself, reads the getters and plays the user through select()
 * and toggle(). Both sides share the same objects, so a change made on one side shows on the other
 * at once.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Frame.h"
#include "toolkit/Layout.h"

namespace pelorin {

// Controls without a window: they keep what the program set, so a test or the
// scenario runner can read it back and act as a user would.

class HeadlessLine final : public LineShape {
 public:
  void setVisible(bool visible) override { ends_.visible = visible; }
  void setX1(float x) override { ends_.x1 = x; }
  void setY1(float y) override { ends_.y1 = y; }
  void setX2(float x) override { ends_.x2 = x; }

  const LineEnds& ends() const { return ends_; }
  bool visible() const { return ends_.visible; }
  float x1() const { return ends_.x1; }
  float y1() const { return ends_.y1; }
  float x2() const { return ends_.x2; }
  // Not part of the stored ends: this y is a constant of the layout and has no setter here.
  float y2() const { return layout::kLine1Y2; }

 private:
  LineEnds ends_;
};

class HeadlessListBox final : public ListBox {
 public:
  struct Item {
    Text text;
    std::int32_t data = 0;
  };

  void setVisible(bool visible) override { visible_ = visible; }
  // Both indices go back to -1 with the items, or they would point at entries that are gone.
  void clear() override {
    items_.clear();
    selected_ = -1;
    newIndex_ = -1;
  }
  // Items are appended with data 0, and the third one added makes newIndex() 2. The caller can
  // then pass that index to setItemData. The selection stays as it was.
  void addItem(const Text& item) override {
    items_.push_back(Item{item, 0});
    newIndex_ = static_cast<int>(items_.size()) - 1;
  }
  int newIndex() const override { return newIndex_; }
  // An index of -1 becomes a huge size_t in the cast, so at() throws std::out_of_range rather than
  // reading outside the list.
  std::int32_t itemData(int index) const override {
    return items_.at(static_cast<size_t>(index)).data;
  }
  void setItemData(int index, std::int32_t data) override {
    items_.at(static_cast<size_t>(index)).data = data;
  }
  int listIndex() const override { return selected_; }

  // What a click on an item does; out of range leaves nothing selected.
  void select(int index) { selected_ = index >= 0 && index < count() ? index : -1; }
  bool visible() const { return visible_; }
  int count() const { return static_cast<int>(items_.size()); }
  const Item& item(int index) const { return items_.at(static_cast<size_t>(index)); }

 private:
  std::vector<Item> items_;
  bool visible_ = false;
  int selected_ = -1;
  int newIndex_ = -1;
};

class HeadlessButton final : public PushButton {
 public:
  void setVisible(bool visible) override { visible_ = visible; }
  bool visible() const { return visible_; }

 private:
  bool visible_ = false;
};

class HeadlessCheckBox final : public CheckBox {
 public:
  void setVisible(bool visible) override { visible_ = visible; }
  int value() const override { return value_; }
  void toggle() { value_ = value_ == 1 ? 0 : 1; }
  bool visible() const { return visible_; }

 private:
  bool visible_ = false;
  int value_ = 1;
};

class RecordingSoundPlayer final : public SoundPlayer {
 public:
  // The count and the path are updated before the callback runs, so a callback that reads them
  // sees the play in hand.
  void play(const std::filesystem::path& file) override {
    ++playCount_;
    lastPlayed_ = file;
    if (onPlay_) onPlay_(file);
  }
  // One callback is held: a second call replaces the first, and an empty function turns it off.
  void onPlay(std::function<void(const std::filesystem::path&)> callback) {
    onPlay_ = std::move(callback);
  }
  int playCount() const { return playCount_; }
  const std::filesystem::path& lastPlayed() const { return lastPlayed_; }

 private:
  int playCount_ = 0;
  std::filesystem::path lastPlayed_;
  std::function<void(const std::filesystem::path&)> onPlay_;
};

// A full set of headless controls, and the toolkit bundle over them.
struct HeadlessToolkit {
  HeadlessLine line1;
  HeadlessListBox list1;
  HeadlessButton command1;
  HeadlessCheckBox check1;
  RecordingSoundPlayer sound;

  // The bundle is made over the members themselves, so the struct must outlive whatever uses it.
  Toolkit toolkit() { return Toolkit{line1, list1, command1, check1, sound}; }
};

}  // namespace pelorin
