#pragma once

#include <cstdint>
#include <filesystem>

#include "runtime/Text.h"

namespace pelorin {

// Line1: drawn above the painted image. Its lower end's y never changes.
class LineShape {
 public:
  virtual ~LineShape() = default;
  virtual void setVisible(bool visible) = 0;
  virtual void setX1(float x) = 0;
  virtual void setY1(float y) = 0;
  virtual void setX2(float x) = 0;
};

// List1: unsorted, single selection, a number kept with each item.
class ListBox {
 public:
  virtual ~ListBox() = default;
  virtual void setVisible(bool visible) = 0;
  virtual void clear() = 0;
  virtual void addItem(const Text& item) = 0;
  // The index of the item added last.
  virtual int newIndex() const = 0;
  virtual std::int32_t itemData(int index) const = 0;
  virtual void setItemData(int index, std::int32_t data) = 0;
  // The selected index, -1 for none.
  virtual int listIndex() const = 0;
};

// Command1.
class PushButton {
 public:
  virtual ~PushButton() = default;
  virtual void setVisible(bool visible) = 0;
};

// Check1: its value is 1 when ticked, 0 when not.
class CheckBox {
 public:
  virtual ~CheckBox() = default;
  virtual void setVisible(bool visible) = 0;
  virtual int value() const = 0;
};

// Plays a sound file asynchronously; nothing waits for it and nothing about
// its outcome comes back.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(const std::filesystem::path& file) = 0;
};

// The controls and system services the program talks to, as one bundle. The
// window's caption is told to the front end as it changes (Form1Events).
struct Toolkit {
  LineShape& line1;
  ListBox& list1;
  PushButton& command1;
  CheckBox& check1;
  SoundPlayer& sound;
};

}  // namespace pelorin
