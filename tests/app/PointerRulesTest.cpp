#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/PointerRules.h"
#include "tests/support/AnglerRig.h"

namespace pelorin {
namespace {

using A = PointerAct;
using T = PointerTarget;
constexpr PointerButton kLeft = PointerButton::Left;
constexpr PointerButton kRight = PointerButton::Right;
constexpr DoubleClickLimits kLimits{400, 4};

// Form1 with the catch log view open or closed, and the rules over it.
struct PointerRig {
  explicit PointerRig(bool viewOpen) {
    if (viewOpen) rig.form().Image1_DblClick();
  }
  AnglerRig rig;
  PointerRules rules{rig.form()};

  // What a press at `ms` and its release at `to` do.
  std::vector<A> click(ScenePoint at, std::int64_t ms, ScenePoint to,
                       PointerButton button = kLeft) {
    const PressMeaning pressed = rules.press(at, button, ms, kLimits);
    return {pressed.act, rules.release(to, button)};
  }
  std::vector<A> click(ScenePoint at, std::int64_t ms) { return click(at, ms, at); }
};

// The control a press lands on, as the window stacks them: the view's three
// only while it is open, the button over the check box, the list over the
// hot spot but for its bottom row; scene pixels are whole, so a point's
// fraction belongs to its pixel.
TEST(PointerRules, TargetsByTheStackingOfTheControls) {
  struct Case {
    ScenePoint at;
    T closed, open;
  };
  const Case cases[] = {
      {{100, 60}, T::Window, T::List1},      {{0, 88}, T::Image1, T::List1},
      {{32.9, 120.9}, T::Image1, T::Image1}, {{33, 100}, T::Window, T::List1},
      {{16, 121}, T::Window, T::Window},     {{100, 7.9}, T::Window, T::Window},
      {{100, 8}, T::Window, T::List1},       {{151.5, 119}, T::Window, T::List1},
      {{80, 136}, T::Window, T::Command1},   {{71.9, 136}, T::Window, T::Check1},
      {{136, 144}, T::Window, T::Check1},    {{137, 136}, T::Window, T::Window},
      {{-0.5, 100}, T::Window, T::Window},   {{75, 165}, T::Window, T::Window},
  };
  PointerRig closed(false), open(true);
  for (const Case& c : cases) {
    EXPECT_EQ(closed.rules.targetAt(c.at), c.closed) << c.at.x << "," << c.at.y;
    EXPECT_EQ(open.rules.targetAt(c.at), c.open) << c.at.x << "," << c.at.y;
  }
}

// A click is a left press and release on one target: the window's only if
// the release stays in the client area, a button's only if it stays on the
// button; the hot spot and the list take theirs and do nothing with them.
TEST(PointerRules, ClicksEndAtTheRelease) {
  struct Case {
    const char* name;
    bool viewOpen;
    ScenePoint press, release;
    std::vector<A> acts;
  };
  const Case cases[] = {
      {"on the scene", false, {100, 60}, {100, 60}, {A::Nothing, A::FormClick}},
      {"dragged over the tackle box", false, {100, 60}, {10, 100}, {A::Nothing, A::FormClick}},
      {"dragged out of the window", false, {100, 60}, {160, 60}, {A::Nothing, A::Nothing}},
      {"on the tackle box", false, {10, 100}, {10, 100}, {A::Nothing, A::Nothing}},
      {"on the list", true, {100, 60}, {100, 60}, {A::Nothing, A::Nothing}},
      {"on the button", true, {80, 136}, {80, 136}, {A::Nothing, A::Command1Click}},
      {"off the button", true, {80, 136}, {100, 136}, {A::Nothing, A::Nothing}},
      {"on the box", true, {20, 130}, {20, 130}, {A::Nothing, A::ToggleCheck1}},
      {"box, released on the button", true, {20, 130}, {80, 136}, {A::Nothing, A::ToggleCheck1}},
      {"off the box", true, {20, 130}, {20, 150}, {A::Nothing, A::Nothing}},
  };
  for (const Case& c : cases) {
    PointerRig pointer(c.viewOpen);
    EXPECT_EQ(pointer.click(c.press, 1000, c.release), c.acts) << c.name;
  }
}

// The second press of a double-click comes soon and near the first, with
// the same button, and a third starts anew. It is no click of the window's;
// on the hot spot and the list it is their double-click, there and then; on
// a button it is one more click.
TEST(PointerRules, DoubleClicksByTimeAndPlace) {
  {
    PointerRig pointer(false);
    EXPECT_EQ(pointer.click({100, 60}, 1000), (std::vector{A::Nothing, A::FormClick}));
    EXPECT_EQ(pointer.click({103, 56}, 1399), (std::vector{A::Nothing, A::Nothing}));
    EXPECT_EQ(pointer.click({103, 56}, 1500), (std::vector{A::Nothing, A::FormClick}));
    EXPECT_EQ(pointer.click({103, 56}, 1900), (std::vector{A::Nothing, A::FormClick}));
    EXPECT_EQ(pointer.click({108, 56}, 2000), (std::vector{A::Nothing, A::FormClick}));
    EXPECT_EQ(pointer.click({108, 56}, 2100, {108, 56}, kRight),
              (std::vector{A::Nothing, A::Nothing}));
    EXPECT_EQ(pointer.click({108, 56}, 2200), (std::vector{A::Nothing, A::FormClick}));
  }
  PointerRig closed(false);
  closed.click({10, 100}, 1000);
  EXPECT_EQ(closed.click({10, 100}, 1100), (std::vector{A::Image1DblClick, A::Nothing}));
  closed.click({10, 100}, 2000, {10, 100}, kRight);
  EXPECT_EQ(closed.click({10, 100}, 2100, {10, 100}, kRight),
            (std::vector{A::Nothing, A::Nothing}));

  PointerRig open(true);
  open.click({40, 50}, 1000);
  const PressMeaning second = open.rules.press({40, 50}, kLeft, 1100, kLimits);
  EXPECT_TRUE(second.secondOfDoubleClick);
  EXPECT_TRUE(second.selectsItem);
  EXPECT_EQ(second.act, A::List1DblClick);
  open.rules.release({40, 50}, kLeft);
  open.click({20, 130}, 2000);
  EXPECT_EQ(open.click({20, 130}, 2100), (std::vector{A::Nothing, A::ToggleCheck1}));
}

// The first click on the close button closes the view; the second press
// still goes to the button it was on, not to the window now under it.
TEST(PointerRules, SecondPressFollowsTheFirstIntoAClosedView) {
  PointerRig pointer(true);
  EXPECT_EQ(pointer.click({80, 136}, 1000), (std::vector{A::Nothing, A::Command1Click}));
  pointer.rig.form().Command1_Click();
  ASSERT_FALSE(pointer.rig.form().viewOpen());
  const PressMeaning second = pointer.rules.press({80, 136}, kLeft, 1100, kLimits);
  EXPECT_EQ(second.target, T::Command1);
  EXPECT_TRUE(second.holdsButton);
  EXPECT_EQ(pointer.rules.release({80, 136}, kLeft), A::Command1Click);
  // Told rather than timed, as the scenario runner tells it.
  EXPECT_EQ(pointer.rules.press({80, 136}, kLeft, false).target, T::Window);
  EXPECT_EQ(pointer.rules.release({80, 136}, kLeft), A::FormClick);
  EXPECT_EQ(pointer.rules.press({80, 136}, kLeft, true).target, T::Window);
  EXPECT_EQ(pointer.rules.release({80, 136}, kLeft), A::Nothing);
}

// A key's click lands on no control with the view open or closed, so it is
// the window's click; pressed again at once, or after a double-click of the
// mouse began there, it is a click again, never a double-click's second.
TEST(PointerRules, KeysClickTheWindow) {
  for (const bool viewOpen : {false, true}) {
    PointerRig pointer(viewOpen);
    EXPECT_EQ(pointer.rules.targetAt(PointerRules::kKeyPoint), T::Window) << viewOpen;
    for (int press = 0; press < 3; ++press) {
      const PressMeaning pressed = pointer.rules.keyPress();
      EXPECT_FALSE(pressed.secondOfDoubleClick);
      EXPECT_EQ(pressed.act, A::Nothing);
      EXPECT_EQ(pointer.rules.keyRelease(), A::FormClick) << viewOpen << " " << press;
    }
    pointer.click(PointerRules::kKeyPoint, 1000);
    pointer.rules.keyPress();
    EXPECT_EQ(pointer.rules.keyRelease(), A::FormClick);
  }
}

// Only the left button clicks; any button picks a list item; a press of
// another button while the left is down ends that click unmade.
TEST(PointerRules, OtherButtons) {
  PointerRig open(true);
  const PressMeaning right = open.rules.press({40, 50}, kRight, 1000, kLimits);
  EXPECT_TRUE(right.selectsItem);
  EXPECT_EQ(open.rules.release({40, 50}, kRight), A::Nothing);
  EXPECT_FALSE(open.rules.press({80, 136}, kRight, 2000, kLimits).holdsButton);
  EXPECT_EQ(open.rules.release({80, 136}, kRight), A::Nothing);

  PointerRig closed(false);
  EXPECT_EQ(closed.click({100, 60}, 1000, {100, 60}, PointerButton::Middle),
            (std::vector{A::Nothing, A::Nothing}));
  closed.rules.press({100, 60}, kLeft, 2000, kLimits);
  closed.rules.press({100, 60}, kRight, 2010, kLimits);
  EXPECT_EQ(closed.rules.release({100, 60}, kRight), A::Nothing);
  EXPECT_EQ(closed.rules.release({100, 60}, kLeft), A::Nothing);
}

// Each act runs its handler; the box's value and nothing run none.
TEST(PointerRules, ActsRunTheirHandlers) {
  EXPECT_EQ(handlerOf(A::FormClick), &Form1::Form_Click);
  EXPECT_EQ(handlerOf(A::Image1DblClick), &Form1::Image1_DblClick);
  EXPECT_EQ(handlerOf(A::List1DblClick), &Form1::List1_DblClick);
  EXPECT_EQ(handlerOf(A::Command1Click), &Form1::Command1_Click);
  EXPECT_EQ(handlerOf(A::ToggleCheck1), nullptr);
  EXPECT_EQ(handlerOf(A::Nothing), nullptr);
}

}  // namespace
}  // namespace pelorin
