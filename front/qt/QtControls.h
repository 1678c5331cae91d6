#pragma once

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "front/qt/CatchListModel.h"
#include "toolkit/Controls.h"
#include "toolkit/Frame.h"
#include "toolkit/Layout.h"

namespace pelorin {

// List1's view. Its presses are handed to it by the window, which asks the
// program's pointer rules what each one means; the view only picks the item
// under one, in its own way (the modifiers count), and scrolls.
class CatchListView final : public QListView {
 public:
  using QListView::QListView;
  // `press` in the viewport's pixels.
  void pickAt(QMouseEvent* press) { QListView::mousePressEvent(press); }
};

// Line1 has no widget: the window draws it over the image, below its
// children, which is where the line belongs. What it changes is handed on,
// the ends before and after, for the window to repaint both.
class QtLine final : public LineShape {
 public:
  using Changed = std::function<void(const LineEnds& before, const LineEnds& after)>;
  explicit QtLine(Changed changed) : changed_(std::move(changed)) {}
  void setVisible(bool visible) override { change(ends_.visible, visible); }
  void setX1(float x) override { change(ends_.x1, x); }
  void setY1(float y) override { change(ends_.y1, y); }
  void setX2(float x) override { change(ends_.x2, x); }

  const LineEnds& ends() const { return ends_; }
  bool visible() const { return ends_.visible; }
  float x1() const { return ends_.x1; }
  float y1() const { return ends_.y1; }
  float x2() const { return ends_.x2; }
  static constexpr float kY2 = layout::kLine1Y2;

  // The pixels the line can touch, with a pixel to spare on each side.
  QRect bounds() const {
    const PixelRect r = lineBounds(ends_);
    return QRect(r.x, r.y, r.width, r.height);
  }

 private:
  template <typename T>
  void change(T& field, T value) {
    if (field == value) return;
    const LineEnds before = ends_;
    field = value;
    changed_(before, ends_);
  }

  Changed changed_;
  LineEnds ends_;
};

// The catch log view's controls and the list's items, made when the view
// first opens: a program that never opens it never carries them.
struct CatchLogWidgets {
  explicit CatchLogWidgets(QWidget* window)
      : check1(QStringLiteral("sound"), window), command1(window), list1(window) {}
  // Stacked in this order, each above the ones before it.
  QCheckBox check1;
  QPushButton command1;
  CatchListModel items;
  CatchListView list1;
};

class LazyCatchLogWidgets {
 public:
  using Make = std::function<std::unique_ptr<CatchLogWidgets>()>;
  explicit LazyCatchLogWidgets(Make make) : make_(std::move(make)) {}
  // Null until the widgets are made.
  CatchLogWidgets* existing() const { return widgets_.get(); }
  CatchLogWidgets& get() {
    if (!widgets_) widgets_ = make_();
    return *widgets_;
  }

 private:
  Make make_;
  std::unique_ptr<CatchLogWidgets> widgets_;
};

// Until the view is made its controls are hidden and its list empty: hiding
// or reading them makes nothing.
class QtListBox final : public ListBox {
 public:
  explicit QtListBox(LazyCatchLogWidgets& widgets) : widgets_(widgets) {}
  void setVisible(bool visible) override {
    if (visible || widgets_.existing()) widgets_.get().list1.setVisible(visible);
  }
  void clear() override { widgets_.get().items.clear(); }
  void addItem(const Text& item) override { widgets_.get().items.append(item.toBytes()); }
  int newIndex() const override { return count() - 1; }
  std::int32_t itemData(int index) const override {
    return widgets_.existing() ? widgets_.existing()->items.number(index) : 0;
  }
  void setItemData(int index, std::int32_t data) override {
    widgets_.get().items.setNumber(index, data);
  }
  int listIndex() const override;

 private:
  int count() const { return widgets_.existing() ? widgets_.existing()->items.count() : 0; }

  LazyCatchLogWidgets& widgets_;
};

class QtPushButton final : public PushButton {
 public:
  explicit QtPushButton(LazyCatchLogWidgets& widgets) : widgets_(widgets) {}
  void setVisible(bool visible) override {
    if (visible || widgets_.existing()) widgets_.get().command1.setVisible(visible);
  }

 private:
  LazyCatchLogWidgets& widgets_;
};

// Check1's value is the sound setting, ticked at the start, which the
// menu's Sound item shares; the box, once made, shows it and sets it.
class QtCheckBox final : public CheckBox {
 public:
  explicit QtCheckBox(LazyCatchLogWidgets& widgets) : widgets_(widgets) {}
  void setVisible(bool visible) override {
    if (visible || widgets_.existing()) widgets_.get().check1.setVisible(visible);
  }
  int value() const override { return ticked_ ? 1 : 0; }
  bool ticked() const { return ticked_; }
  void setTicked(bool ticked) { ticked_ = ticked; }

 private:
  LazyCatchLogWidgets& widgets_;
  bool ticked_ = true;
};

}  // namespace pelorin
