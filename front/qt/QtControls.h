#pragma once

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QRect>
#include <QUrl>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "front/qt/CatchListModel.h"
#include "toolkit/Controls.h"
#include "toolkit/Layout.h"

class QLibrary;
class QSocketNotifier;

namespace pelorin {

// Image1: paints nothing, yet takes every press and release over it, so a
// click on the tackle box never reaches the window underneath.
class HotSpot final : public QWidget {
 public:
  HotSpot(QWidget* parent, std::function<void()> onDoubleClick);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onDoubleClick_;
};

// List1's view: a double-click anywhere in it is List1's, selected or not.
class CatchListView final : public QListView {
 public:
  CatchListView(QWidget* parent, std::function<void()> onDoubleClick);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onDoubleClick_;
};

// Check1 and Command1 answer over their whole rectangle; Qt's buttons
// otherwise let clicks beside the label or the bevel fall through.
class WholeCheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class WholePushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class QtCaption final : public WindowCaption {
 public:
  explicit QtCaption(QWidget& window) : window_(window) {}
  void setCaption(const Text& caption) override;

 private:
  QWidget& window_;
};

// Line1 has no widget: the window draws it over the image, below its
// children, which is where the line belongs. What it changes, the pixels
// it left and those it now covers, is handed on in the image's pixels, for
// the window to scale.
class QtLine final : public LineShape {
 public:
  explicit QtLine(std::function<void(const QRect&)> changed) : changed_(std::move(changed)) {}
  void setVisible(bool visible) override { change(visible_, visible); }
  void setX1(float x) override { change(x1_, x); }
  void setY1(float y) override { change(y1_, y); }
  void setX2(float x) override { change(x2_, x); }

  bool visible() const { return visible_; }
  float x1() const { return x1_; }
  float y1() const { return y1_; }
  float x2() const { return x2_; }
  static constexpr float kY2 = layout::kLine1Y2;

  // The pixels the line can touch, with a pixel to spare on each side.
  QRect bounds() const {
    const int left = static_cast<int>(std::floor(std::min(x1_, x2_))) - 1;
    const int right = static_cast<int>(std::ceil(std::max(x1_, x2_))) + 2;
    const int top = static_cast<int>(std::floor(y1_)) - 1;
    return QRect(QPoint(left, top), QPoint(right, static_cast<int>(kY2) + 1));
  }

 private:
  template <typename T>
  void change(T& field, T value) {
    if (field == value) return;
    const QRect before = bounds();
    field = value;
    changed_(before);
    changed_(bounds());
  }

  std::function<void(const QRect&)> changed_;
  bool visible_ = true;
  float x1_ = layout::kLine1X1, y1_ = layout::kLine1Y1, x2_ = layout::kLine1X2;
};

// The catch log view's controls and the list's items, made when the view
// first opens: a program that never opens it never carries them.
struct CatchLogWidgets {
  CatchLogWidgets(QWidget* window, std::function<void()> onListDoubleClick)
      : check1(QStringLiteral("sound"), window),
        command1(window),
        list1(window, std::move(onListDoubleClick)) {}
  // Stacked in this order, each above the ones before it.
  WholeCheckBox check1;
  WholePushButton command1;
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

// Plays in the background, at the first sound starting or loading a player
// that the window does not link: a game that never hears a bite never maps
// the sound system in. A missing file, one that cannot be decoded, no sound
// server or device, or no player at all is the same as silence: the game
// never hears of it.
//
// On Linux each sound plays through a program of its own, pelorin-play,
// started for it, so no sound library ever maps into the window. On Windows
// it plays through the system's player, PlaySound of winmm, from a module
// loaded at the first sound (see SoundModule.h).
class QtSoundPlayer final : public SoundPlayer {
 public:
  // Looks for the player where the program is installed.
  QtSoundPlayer();
  // Looks for it in these folders, in order.
  explicit QtSoundPlayer(std::vector<std::filesystem::path> playerFolders);
  // A sound still playing ends with the window.
  ~QtSoundPlayer() override;
  // On Linux a sound asked for while the last one still plays is left out:
  // it would be the same bite's chime over itself. Windows' player starts it
  // over instead.
  void play(const std::filesystem::path& file) override;

 private:
  std::optional<std::vector<std::filesystem::path>> playerFolders_;
  bool looked_ = false;
#ifdef _WIN32
  // The module's player, loaded at the first sound; null when there is none.
  SoundPlayer* player();

  std::unique_ptr<QLibrary> module_;
  std::unique_ptr<SoundPlayer> player_;
#else
  // The player program, looked for at the first sound; null when there is none.
  const std::filesystem::path* player();
  // Collects the player's process once it has ended, so none is left a zombie.
  void reap();
  void forget();

  std::optional<std::filesystem::path> player_;
  // The running player's process, 0 for none; and a descriptor of it that
  // turns readable when it ends (a pidfd), -1 where there is none, as then
  // the next sound collects it.
  int playing_ = 0;
  int playingEnd_ = -1;
  std::unique_ptr<QSocketNotifier> ended_;
#endif
};

// Beside the program, as it is built, and in ../lib/games/pelorin, as installed.
std::vector<std::filesystem::path> soundPlayerFolders();

}  // namespace pelorin
