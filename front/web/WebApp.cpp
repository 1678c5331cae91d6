/*
 * Drives the form for the web page and hands the page the pixels that changed. Page events come in
 * with a tick count `now`; deliver lets the scheduler run the ticks due by then, runs the handler
 * and settles the scheduler again. Handlers and ticks both go through run, which keeps the first
 * exception's text and from then on starts no handler. Drawing is separate: present compares the
 * line with the one last framed, recomposes the touched areas and blits them.
 */
#include "front/web/WebApp.h"

#include <exception>
#include <utility>
#include <vector>

namespace pelorin {

void WebListBox::setVisible(bool visible) {
  visible_ = visible;
  pelorin_page_control_shown(0, visible ? 1 : 0);
}

void WebListBox::clear() {
  data_.clear();
  selected_ = -1;
  pelorin_page_list_clear();
}

void WebListBox::addItem(const Text& item) {
  // The zero gives the new item its slot, so newIndex names it at once and setItemData can fill
  // it: after a third item, newIndex is 2.
  data_.push_back(0);
  pelorin_page_list_add(item.toUtf8().c_str());
}

WebApp::WebApp(const PictureSet& pictures, ProgramFolder folder, RandomSource& random,
               const PageClock& clock)
    : form_(Toolkit{line1_, list1_, command1_, check1_, sound_},
            Runtime{clock, random, std::move(folder)}, pictures, events()),
      scheduler_(form_, [this] { timer1(); }) {}

Form1Events WebApp::events() {
  Form1Events events;
  events.captionChanged = [](const Text& caption) {
    pelorin_page_caption(caption.toUtf8().c_str());
  };
  events.catchWritten = [](std::int16_t fishIndex) { pelorin_page_catch_written(fishIndex); };
  return events;
}

void WebApp::load() {
  form_.Form_Load();
  frame_.compose(form_.image(), line1_.ends(), Frame::kDefaultInk);
  framedLine_ = line1_.ends();
}

void WebApp::timer1() {
  // Counted before run, so a tick that throws counts too.
  ++ticksRun_;
  run(&Form1::Timer1_Timer);
}

void WebApp::run(void (Form1::*handler)()) {
  if (failed()) return;
  try {
    (form_.*handler)();
  } catch (const std::exception& error) {
    failure_ = error.what();
  }
}

bool WebApp::catchUp(std::int64_t now) { return scheduler_.catchUp(now); }

void WebApp::deliver(void (Form1::*handler)(), std::int64_t now) {
  scheduler_.catchUp(now);
  run(handler);
  scheduler_.settle(now);
}

void WebApp::timer2(std::int64_t now) { deliver(&Form1::Timer2_Timer, now); }

void WebApp::tick() { timer1(); }

int WebApp::press(ScenePoint at, PointerButton button, std::int64_t timeMs,
                  const DoubleClickLimits& limits, int item, std::int64_t now) {
  // Ticks due come first, so the press is judged against the form as it stands at `now`.
  scheduler_.catchUp(now);
  const PressMeaning meaning = pointer_.press(at, button, timeMs, limits);
  // The list picks the item under the press before a double-click asks
  // which one it is.
  if (meaning.selectsItem) list1_.select(item);
  act(meaning.act, now);
  // The flags are 8 and 16, so the target has to stay below 8: target 2 with both gives 26.
  return static_cast<int>(meaning.target) | (meaning.selectsItem ? kSelectsItem : 0) |
         (meaning.holdsButton ? kHoldsButton : 0);
}

void WebApp::release(ScenePoint at, PointerButton button, std::int64_t now) {
  act(pointer_.release(at, button), now);
}

void WebApp::act(PointerAct act, std::int64_t now) {
  if (act == PointerAct::ToggleCheck1) check1_.setTicked(check1_.value() == 0);
  if (const Form1Handler handler = handlerOf(act)) {
    deliver(handler, now);
  } else {
    // With no handler to run, deliver is not called, so the scheduler is settled here.
    scheduler_.settle(now);
  }
}

int WebApp::present(bool whole) {
  std::vector<PixelRect> areas;
  for (const PersistentImage::Rect& changed : form_.image().takeChangedRects())
    areas.push_back(PixelRect{changed.x, changed.y, changed.width, changed.height});
  // The pixels the line left and those it covers now.
  if (!(line1_.ends() == framedLine_)) {
    areas.push_back(lineBounds(framedLine_));
    areas.push_back(lineBounds(line1_.ends()));
    // Updated before composing, so the old bounds are redrawn without the line and the new ones
    // with it.
    framedLine_ = line1_.ends();
  }
  if (whole) {
    frame_.compose(form_.image(), framedLine_, Frame::kDefaultInk);
    pelorin_page_blit(frame_.data(), 0, 0, Frame::kWidth, Frame::kHeight);
    return 1;
  }
  int count = 0;
  for (const PixelRect& area : areas) {
    const PixelRect changed = frame_.compose(form_.image(), framedLine_, Frame::kDefaultInk, area);
    // An area that comes back empty is neither blitted nor counted.
    if (changed.width <= 0 || changed.height <= 0) continue;
    pelorin_page_blit(frame_.data(), changed.x, changed.y, changed.width, changed.height);
    ++count;
  }
  return count;
}

}  // namespace pelorin
