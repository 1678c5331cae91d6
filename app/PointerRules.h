#pragma once

#include <cstdint>
#include <optional>

#include "app/Form1.h"

namespace pelorin {

// A point in the scene's own pixels, (0, 0) at the top left of the client
// area; a front end at a zoom divides its own pixels by the zoom.
struct ScenePoint {
  double x = 0;
  double y = 0;
};

enum class PointerButton { Left, Right, Middle, Other };

// What a press can land on: a control, or the window under them all.
enum class PointerTarget { Window, Image1, List1, Command1, Check1 };

// What a press or a release does.
enum class PointerAct {
  Nothing,
  FormClick,       // Form_Click
  Image1DblClick,  // Image1_DblClick
  List1DblClick,   // List1_DblClick
  Command1Click,   // Command1_Click
  ToggleCheck1,    // Check1's value flips; no handler hears of it
};

// Two presses of one button make a double-click when the second comes less
// than intervalMs after the first and at most `distance` scene pixels from
// it each way: the front end's own setting, in the scene's pixels.
struct DoubleClickLimits {
  std::int64_t intervalMs = 400;
  double distance = 5;
};

struct PressMeaning {
  PointerTarget target = PointerTarget::Window;
  bool secondOfDoubleClick = false;
  // List1 selects the item under the press, if there is one there; which
  // item that is, the front end that lays the items out knows.
  bool selectsItem = false;
  // Command1 or Check1 shows pressed until the release.
  bool holdsButton = false;
  PointerAct act = PointerAct::Nothing;
};

// What the pointer means to the program, for every front end alike: which
// control a press lands on, while the catch log view is open or closed;
// which press is the second of a double-click; which release ends a click.
// A click is a press and a release of the left button on the same target;
// the second press of a double-click goes to the target of the first, even
// when the first has hidden it, and is no click of the window's.
class PointerRules {
 public:
  // Where a key that stands for a left click (Space, Enter) presses: a
  // point of the scene in no control's rectangle, whether the view is open
  // or not, so its click is the window's and the game's.
  static constexpr ScenePoint kKeyPoint{76, 3};

  explicit PointerRules(const Form1& form) : form_(form) {}

  // The topmost shown control whose rectangle holds the point, in the
  // order List1, Command1, Check1, Image1; else the window.
  PointerTarget targetAt(ScenePoint at) const;

  // A press at a moment in ms of the front end's own clock: whether it is
  // the second of a double-click follows from the press before it.
  PressMeaning press(ScenePoint at, PointerButton button, std::int64_t timeMs,
                     const DoubleClickLimits& limits);
  // A press the caller says is, or is not, the second of a double-click.
  PressMeaning press(ScenePoint at, PointerButton button, bool secondOfDoubleClick);
  // The release of the button last pressed.
  PointerAct release(ScenePoint at, PointerButton button);
  // A key's click, a press and a release of the left button at kKeyPoint:
  // each press one of its own, never the second of a double-click, however
  // quickly the key comes again.
  PressMeaning keyPress() { return press(kKeyPoint, PointerButton::Left, false); }
  PointerAct keyRelease() { return release(kKeyPoint, PointerButton::Left); }

 private:
  struct Press {
    ScenePoint at;
    PointerButton button = PointerButton::Left;
    std::int64_t timeMs = 0;
    bool second = false;
    PointerTarget target = PointerTarget::Window;
  };
  PressMeaning meaning(const Press& press) const;

  const Form1& form_;
  std::optional<Press> last_;
  // The press whose release is awaited.
  std::optional<Press> held_;
};

// The handler an act runs, for a front end that delivers it in its own
// way; null for Nothing and for Check1's value, which is the front end's.
using Form1Handler = void (Form1::*)();
Form1Handler handlerOf(PointerAct act);

}  // namespace pelorin
