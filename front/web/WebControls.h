#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Frame.h"
#include "toolkit/Layout.h"

// The page's side of the controls, in the JavaScript library
// (pelorin-page.js): each tells the page what the program set.
extern "C" {
// 0 List1, 1 Command1, 2 Check1.
void pelorin_page_control_shown(int control, int shown);
void pelorin_page_list_clear();
void pelorin_page_list_add(const char* utf8);
void pelorin_page_play_sound();
}

namespace pelorin {

class WebLine final : public LineShape {
 public:
  void setVisible(bool visible) override { ends_.visible = visible; }
  void setX1(float x) override { ends_.x1 = x; }
  void setY1(float y) override { ends_.y1 = y; }
  void setX2(float x) override { ends_.x2 = x; }

  const LineEnds& ends() const { return ends_; }

 private:
  LineEnds ends_;
};

// The items live here, where the program reads them back; the page shows
// them as they are added and tells which one the player picked.
class WebListBox final : public ListBox {
 public:
  void setVisible(bool visible) override;
  void clear() override;
  void addItem(const Text& item) override;
  int newIndex() const override { return static_cast<int>(data_.size()) - 1; }
  std::int32_t itemData(int index) const override { return data_.at(static_cast<size_t>(index)); }
  void setItemData(int index, std::int32_t data) override {
    data_.at(static_cast<size_t>(index)) = data;
  }
  int listIndex() const override { return selected_; }

  // A press on item `index`; one out of range leaves none selected.
  void select(int index) {
    selected_ = index >= 0 && index < static_cast<int>(data_.size()) ? index : -1;
  }
  bool visible() const { return visible_; }
  int count() const { return static_cast<int>(data_.size()); }

 private:
  std::vector<std::int32_t> data_;
  int selected_ = -1;
  bool visible_ = false;
};

class WebButton final : public PushButton {
 public:
  void setVisible(bool visible) override {
    visible_ = visible;
    pelorin_page_control_shown(1, visible ? 1 : 0);
  }
  bool visible() const { return visible_; }

 private:
  bool visible_ = false;
};

class WebCheckBox final : public CheckBox {
 public:
  void setVisible(bool visible) override {
    visible_ = visible;
    pelorin_page_control_shown(2, visible ? 1 : 0);
  }
  int value() const override { return value_; }
  void setTicked(bool ticked) { value_ = ticked ? 1 : 0; }
  bool visible() const { return visible_; }

 private:
  bool visible_ = false;
  int value_ = 1;
};

// The bite sound is decoded once by the page and played from there; the file
// named here is the one the page has.
class WebSound final : public SoundPlayer {
 public:
  void play(const std::filesystem::path&) override { pelorin_page_play_sound(); }
};

}  // namespace pelorin
