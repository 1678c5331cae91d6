#include "front/web/WebApp.h"

#include <exception>
#include <utility>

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
  data_.push_back(0);
  pelorin_page_list_add(item.toUtf8().c_str());
}

WebApp::WebApp(const PictureSet& pictures, ProgramFolder folder, RandomSource& random,
               const PageClock& clock)
    : form_(Toolkit{caption_, line1_, list1_, command1_, check1_, sound_},
            Runtime{clock, random, std::move(folder)}, pictures),
      scheduler_(form_, [this] { timer1(); }) {}

void WebApp::load() { form_.Form_Load(); }

void WebApp::timer1() {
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

int WebApp::present(bool whole) {
  const PersistentImage& image = form_.image();
  const PersistentImage::ChangedRects changed = image.takeChangedRects();
  if (whole) {
    pelorin_page_blit(image.data(), 0, 0, PersistentImage::kWidth, PersistentImage::kHeight);
    return 1;
  }
  for (const PersistentImage::Rect& rect : changed)
    pelorin_page_blit(image.data(), rect.x, rect.y, rect.width, rect.height);
  return changed.count;
}

}  // namespace pelorin
