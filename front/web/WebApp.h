#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Form1.h"
#include "app/PointerRules.h"
#include "app/TickScheduler.h"
#include "front/web/WebControls.h"
#include "runtime/Clock.h"
#include "runtime/RandomSource.h"

extern "C" {
void pelorin_page_caption(const char* utf8);
// The changed rectangle (x, y, w, h) of the scene's 152 x 166 pixels, rows of
// 0xAARRGGBB at `pixels`.
void pelorin_page_blit(const std::uint32_t* pixels, int x, int y, int width, int height);
// A landed fish was written to the catch log: the page makes it durable
// before it shows the frame that shows the catch.
void pelorin_page_catch_written(int fishIndex);
}

namespace pelorin {

// What a press meant, for the page to show: the target (PointerTarget), and
// whether the list picked the item under it and a button shows pressed.
enum PressShown : int { kSelectsItem = 8, kHoldsButton = 16 };

// The clock the program reads: the system's, or for a test a reading that
// stands still, so that a landing's record is known in advance.
class PageClock final : public Clock {
 public:
  DateTime now() const override { return fixed_ ? *fixed_ : system_.now(); }
  void fix(const DateTime& reading) { fixed_ = reading; }

 private:
  SystemClock system_;
  std::optional<DateTime> fixed_;
};

// Form1 on the page: the controls the page shows, Timer1 through the
// sleeping scheduler, the pointer through the core's rules, and the frame
// (the persistent image with the line drawn over it, as every front end has
// it) handed over one changed rectangle at a time. The page keeps the time;
// it says how many Timer1 periods have passed.
class WebApp {
 public:
  WebApp(const PictureSet& pictures, ProgramFolder folder, RandomSource& random,
         const PageClock& clock);

  // Form_Load; raises what it raises.
  void load();

  // The handlers, each after the ticks due by `now` (Timer1 periods since the
  // start), and settled after. A failure ends the game: the report is kept.
  bool catchUp(std::int64_t now);
  void timer2(std::int64_t now);
  void deliver(void (Form1::*handler)(), std::int64_t now);
  // One Timer1 tick now, as the runner's `tick` gives it (tests).
  void tick();
  // A press at scene coordinates, `item` the list's item under it (-1 for
  // none), and its release; each runs the handler it means.
  int press(ScenePoint at, PointerButton button, std::int64_t timeMs,
            const DoubleClickLimits& limits, int item, std::int64_t now);
  void release(ScenePoint at, PointerButton button, std::int64_t now);
  std::int64_t wakeTick() const { return scheduler_.wakeTick(); }

  // Hands the page what changed since the last time; everything when
  // `whole`. Answers the count of rectangles.
  int present(bool whole);

  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

  Form1& form() { return form_; }
  WebListBox& list1() { return list1_; }
  WebCheckBox& check1() { return check1_; }
  std::string caption() const { return form_.caption().toUtf8(); }
  std::int64_t ticksRun() const { return ticksRun_; }

 private:
  void run(void (Form1::*handler)());
  void timer1();
  void act(PointerAct act, std::int64_t now);
  Form1Events events();

  WebLine line1_;
  WebListBox list1_;
  WebButton command1_;
  WebCheckBox check1_;
  WebSound sound_;
  Form1 form_;
  TickScheduler scheduler_;
  PointerRules pointer_{form_};
  Frame frame_;
  // The line as the frame last has it.
  LineEnds framedLine_;
  std::string failure_;
  std::int64_t ticksRun_ = 0;
};

}  // namespace pelorin
