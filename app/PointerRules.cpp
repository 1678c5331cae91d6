#include "app/PointerRules.h"

#include <cmath>

#include "toolkit/Layout.h"

namespace pelorin {

namespace {

// The pixel of the scene a point lies in.
bool inside(const ControlRect& rect, ScenePoint at) {
  return rect.contains(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
}

constexpr ControlRect kClientArea{0, 0, layout::kClientWidth, layout::kClientHeight};

}  // namespace

PointerTarget PointerRules::targetAt(ScenePoint at) const {
  if (form_.viewOpen()) {
    if (inside(layout::kList1, at)) return PointerTarget::List1;
    if (inside(layout::kCommand1, at)) return PointerTarget::Command1;
    if (inside(layout::kCheck1, at)) return PointerTarget::Check1;
  }
  if (inside(layout::kImage1, at)) return PointerTarget::Image1;
  return PointerTarget::Window;
}

PressMeaning PointerRules::press(ScenePoint at, PointerButton button, std::int64_t timeMs,
                                 const DoubleClickLimits& limits) {
  // A third press starts anew: it is the first of the next pair.
  const bool second = last_ && !last_->second && last_->button == button &&
                      timeMs >= last_->timeMs && timeMs - last_->timeMs < limits.intervalMs &&
                      std::abs(at.x - last_->at.x) <= limits.distance &&
                      std::abs(at.y - last_->at.y) <= limits.distance;
  PressMeaning result = press(at, button, second);
  last_->timeMs = timeMs;
  return result;
}

PressMeaning PointerRules::press(ScenePoint at, PointerButton button, bool secondOfDoubleClick) {
  const bool second = secondOfDoubleClick && last_.has_value();
  // The second press goes where the first went, though that control may be
  // gone: Command1's click closes the view it belongs to.
  const PointerTarget target = second ? last_->target : targetAt(at);
  last_ = Press{at, button, 0, second, target};
  held_ = last_;
  return meaning(*last_);
}

PressMeaning PointerRules::meaning(const Press& press) const {
  PressMeaning result;
  result.target = press.target;
  result.secondOfDoubleClick = press.second;
  const bool left = press.button == PointerButton::Left;
  switch (press.target) {
    case PointerTarget::Image1:
      if (left && press.second) result.act = PointerAct::Image1DblClick;
      break;
    case PointerTarget::List1:
      // Any button picks an item, as a list does; only the left one's
      // double-click asks for a card.
      result.selectsItem = true;
      if (left && press.second) result.act = PointerAct::List1DblClick;
      break;
    case PointerTarget::Command1:
    case PointerTarget::Check1:
      // Each press of a button is one, the second of a double-click too.
      result.holdsButton = left;
      break;
    case PointerTarget::Window:
      break;
  }
  return result;
}

PointerAct PointerRules::release(ScenePoint at, PointerButton button) {
  if (!held_ || held_->button != button) return PointerAct::Nothing;
  const Press press = *held_;
  held_.reset();
  if (button != PointerButton::Left) return PointerAct::Nothing;
  switch (press.target) {
    case PointerTarget::Window:
      return !press.second && inside(kClientArea, at) ? PointerAct::FormClick : PointerAct::Nothing;
    case PointerTarget::Command1:
      return inside(layout::kCommand1, at) ? PointerAct::Command1Click : PointerAct::Nothing;
    case PointerTarget::Check1:
      return inside(layout::kCheck1, at) ? PointerAct::ToggleCheck1 : PointerAct::Nothing;
    case PointerTarget::Image1:
    case PointerTarget::List1:
      break;
  }
  return PointerAct::Nothing;
}

Form1Handler handlerOf(PointerAct act) {
  switch (act) {
    case PointerAct::FormClick:
      return &Form1::Form_Click;
    case PointerAct::Image1DblClick:
      return &Form1::Image1_DblClick;
    case PointerAct::List1DblClick:
      return &Form1::List1_DblClick;
    case PointerAct::Command1Click:
      return &Form1::Command1_Click;
    case PointerAct::Nothing:
    case PointerAct::ToggleCheck1:
      break;
  }
  return nullptr;
}

}  // namespace pelorin
