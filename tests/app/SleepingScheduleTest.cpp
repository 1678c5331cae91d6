// The two schedules of Timer1 side by side on a virtual clock: the ticking
// program, which runs every tick when it falls due, and the sleeping one,
// which wakes through the TickScheduler only for the ticks that change
// something and runs the quiet ones before anything else. One player acts
// on both at the same moments; after each of its actions the two must agree
// on everything a user, the catch log or the generator could tell apart.
//
// PELORIN_SLEEPING_SEEDS and PELORIN_SLEEPING_HOURS make the run longer by
// hand, e.g. 40 seeds of 72 hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/PointerRules.h"
#include "app/TickScheduler.h"
#include "catchlog/CatchLog.h"
#include "front/pictures/PictureAssets.h"
#include "front/sim/HeadlessControls.h"
#include "front/sim/VirtualClock.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/SeenByUser.h"
#include "tests/support/TestFolder.h"
#include "toolkit/Layout.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kTickMs = layout::kTimer1PeriodMs;
constexpr std::int64_t kScrollMs = layout::kTimer2PeriodMs;
constexpr std::int64_t kMinuteMs = 60'000;

// A snack now and then (kind 2, in two windows of the day), the time, and
// a chance message, so the scheduler's draws mix with the angler's.
constexpr char kMessages[] =
    "2,1/1,12/31,7:00,7:59:59,\"@4SNACK AT @3\"\r\n"
    "2,1/1,12/31,15:00,15:29:59,\"@4TEA TIME\"\r\n"
    "0,1/1,12/31,0:00,23:59:59,\"IT IS @3 ON @1\"\r\n"
    "2,1/1,12/31,0:00,23:59:59,\"LUCKY @6 @5\"\r\n"
    "9,,,,,\"END\"\r\n";

// One program: Form1 on headless controls, in a folder of its own.
struct Program {
  Program(const fs::path& folder, const PictureSet& pictures, std::uint64_t seed,
          const DateTime& start)
      : clock(start),
        form(controls.toolkit(), Runtime{clock, random, ProgramFolder{folder}}, pictures) {
    random.fixSeed(seed);
    form.Form_Load();
  }

  HeadlessToolkit controls;
  VirtualClock clock;
  RandomSource random;
  Form1 form;
  PointerRules pointer{form};
};

struct Action {
  enum Kind { Look, Click, DoubleClick, Select } kind = Look;
  std::int64_t at = 0;  // virtual ms since the start
  int x = 0, y = 0;     // for Select, x is the list index
  // How long its handler keeps the thread; a look is a paint.
  std::int64_t busyMs = 0;
};

// A press and a release of the left button, as a front end delivers them.
void click(Program& p, int x, int y, bool secondOfDoubleClick) {
  const ScenePoint at{static_cast<double>(x), static_cast<double>(y)};
  for (const PointerAct act : {p.pointer.press(at, PointerButton::Left, secondOfDoubleClick).act,
                               p.pointer.release(at, PointerButton::Left)}) {
    if (act == PointerAct::ToggleCheck1) {
      p.controls.check1.toggle();
    } else if (const Form1Handler handler = handlerOf(act)) {
      (p.form.*handler)();
    }
  }
}

void act(Program& p, const Action& action) {
  switch (action.kind) {
    case Action::Look:
      break;
    case Action::Click:
      click(p, action.x, action.y, false);
      break;
    case Action::Select:
      p.controls.list1.select(action.x);
      break;
    case Action::DoubleClick:
      click(p, action.x, action.y, false);
      click(p, action.x, action.y, true);
      break;
  }
}

// One tick, and how long it keeps the thread: the catch written to a slow
// disk and the bite sound starting up are the slow ones, long enough for
// later ticks to fall due meanwhile.
std::int64_t runTick(Program& p) {
  const bool steps = p.form.anglerState().delayTicks == 0;
  p.form.Timer1_Timer();
  if (!steps) return 0;
  switch (p.form.anglerState().shownState) {
    case AnglerPhase::Caught:
      return 450;
    case AnglerPhase::Bite:
      return 130;
    default:
      return 0;
  }
}

// What the screen and the speaker show from a moment on, by the count of
// paints rather than the pixels: the pixels themselves are compared at
// every action.
struct Shown {
  std::int64_t at;
  std::uint64_t paints;
  bool lineVisible;
  float x1, y1, x2;
  Text caption;
  int sounds;
  friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& f, std::ostream* out) {
  *out << "{" << f.at << " ms: " << f.paints << " paints, line " << (f.lineVisible ? "" : "hidden ")
       << f.x1 << "," << f.y1 << "," << f.x2 << ", " << f.caption.toUtf8() << ", " << f.sounds
       << " sounds}";
}

// The changes of what is shown, each with the moment it was made.
class Frames {
 public:
  void note(const Program& p, std::int64_t at) {
    const HeadlessLine& line = p.controls.line1;
    Shown now{at,
              p.form.image().generation(),
              line.visible(),
              line.x1(),
              line.y1(),
              line.x2(),
              p.form.caption(),
              p.controls.sound.playCount()};
    now.at = last_.at;
    if (now == last_) return;
    now.at = at;
    last_ = now;
    changes_.push_back(now);
  }
  // The changes since the last call.
  std::vector<Shown> take() { return std::exchange(changes_, {}); }

 private:
  Shown last_{
      0, 0, true, layout::kLine1X1, layout::kLine1Y1, layout::kLine1X2, Text::fromBytes("Pelorin"),
      0};
  std::vector<Shown> changes_;
};

// What the runs went through, so the test knows its play reached every state.
struct Reached {
  std::bitset<12> shown;
  int bites = 0, catches = 0, escapes = 0, aways = 0, snacks = 0, cardsFromLog = 0;
  std::int64_t ticks = 0, wakes = 0, actions = 0;
};

// Every tick when it falls due, if the thread is free then; a timer that
// fell due several times while it was busy delivers one tick.
class TickingLoop {
 public:
  TickingLoop(Program& p, Reached& reached) : p_(p), reached_(reached) {}

  Frames frames;

  // Runs what falls due before the action's turn, then the action; answers
  // when it was handled.
  std::int64_t runThrough(const Action& action) {
    for (;;) {
      free_ = std::max(free_, std::min({nextTick_, nextScroll_, action.at}));
      p_.clock.advanceTo(free_);
      if (nextTick_ <= free_) {
        nextTick_ = (free_ / kTickMs + 1) * kTickMs;
        const std::int64_t at = free_;
        free_ += tick();
        frames.note(p_, at);
      } else if (nextScroll_ <= free_) {
        nextScroll_ = (free_ / kScrollMs + 1) * kScrollMs;
        p_.form.Timer2_Timer();
        frames.note(p_, free_);
        lastAhead_ = -1;
      } else {
        const std::int64_t handled = free_;
        act(p_, action);
        frames.note(p_, free_);
        free_ += action.busyMs;
        lastAhead_ = -1;
        return handled;
      }
    }
  }

 private:
  // Also holds each tick to its forecast: quiet exactly when foreseen so,
  // and one fewer quiet tick ahead after a quiet one.
  std::int64_t tick() {
    const int ahead = p_.form.quietTicksAhead();
    if (lastAhead_ > 0) {
      EXPECT_EQ(ahead, lastAhead_ - 1) << "at " << free_ << " ms";
    }
    const AnglerPhase before = p_.form.anglerState().shownState;
    const bool steps = p_.form.anglerState().delayTicks == 0;
    const test::SeenByUser seen(p_.form, p_.controls, p_.random);
    const std::int64_t busy = runTick(p_);
    const bool quiet = seen.same(test::SeenByUser(p_.form, p_.controls, p_.random));
    EXPECT_EQ(quiet, ahead > 0) << "at " << free_ << " ms, forecast " << ahead;
    lastAhead_ = ahead;
    ++reached_.ticks;
    const AnglerPhase shown = p_.form.anglerState().shownState;
    reached_.shown.set(static_cast<size_t>(number(shown)));
    if (steps) {
      reached_.bites += shown == AnglerPhase::Bite;
      reached_.catches += shown == AnglerPhase::Caught;
      reached_.escapes += shown == AnglerPhase::Escaped;
      reached_.aways += shown == AnglerPhase::Away && before != AnglerPhase::Away;
      reached_.snacks += shown == AnglerPhase::Snack;
      reached_.cardsFromLog += shown == AnglerPhase::FishCard && before != AnglerPhase::Caught;
    }
    return busy;
  }

  Program& p_;
  Reached& reached_;
  std::int64_t free_ = 0;
  std::int64_t nextTick_ = kTickMs;
  std::int64_t nextScroll_ = kScrollMs;
  int lastAhead_ = -1;
};

// Wakes only for the ticks that change something, Timer2 and the actions;
// each wake first catches up, and what fell due while a handler ran folds.
// This is what the window does with its timers and events.
class SleepingLoop {
 public:
  SleepingLoop(Program& p, Reached& reached)
      : p_(p), reached_(reached), scheduler_(p.form, [this] { busy_ += runTick(p_); }) {}

  Frames frames;

  std::int64_t runThrough(const Action& action) {
    for (;;) {
      const std::int64_t wake = scheduler_.wakeTick() * kTickMs;
      free_ = std::max(free_, std::min({wake, nextScroll_, action.at}));
      p_.clock.advanceTo(free_);
      if (wake <= free_) {
        ++reached_.wakes;
        handle([] {});
      } else if (nextScroll_ <= free_) {
        nextScroll_ = (free_ / kScrollMs + 1) * kScrollMs;
        handle([this] { p_.form.Timer2_Timer(); });
      } else {
        const std::int64_t handled = free_;
        handle([&] {
          act(p_, action);
          busy_ += action.busyMs;
        });
        return handled;
      }
    }
  }

 private:
  template <typename Handler>
  void handle(Handler handler) {
    busy_ = 0;
    const std::int64_t at = free_;
    scheduler_.catchUp(at / kTickMs);
    handler();
    frames.note(p_, at);
    free_ += busy_;
    scheduler_.settle(free_ / kTickMs);
  }

  Program& p_;
  Reached& reached_;
  TickScheduler scheduler_;
  std::int64_t free_ = 0;
  std::int64_t nextScroll_ = kScrollMs;
  std::int64_t busy_ = 0;
};

// Plays as a person might: mostly watching, answering most bites, reeling
// with clicks at odd moments, opening the log and its cards, ticking the
// sound box, and now and then leaving the girl alone for a long while.
class Player {
 public:
  explicit Player(std::uint64_t seed) : rng_(seed) {}

  Action next(const Program& p, std::int64_t now) {
    const AnglerState& s = p.form.anglerState();
    Action a;
    if (now < awayUntil_) return look(awayUntil_);
    if (chance(0.002)) {
      awayUntil_ = now + uniform(20, 120) * kMinuteMs;
      return look(awayUntil_);
    }
    if (s.fightLevel != 0 && s.fightLevel != kLanded) {
      // Mostly a pull when the line has eased, else a pull at any moment.
      if (chance(0.8)) {
        if (s.tension < 0) return look(now + uniform(50, 300));
        return click(now + uniform(0, 80), uniform(40, 151), uniform(0, 135));
      }
      a = click(now + uniform(30, 1500), uniform(40, 151), uniform(0, 135));
      if (chance(0.1)) a.busyMs = uniform(100, 400);
      return a;
    }
    if (s.shownState == AnglerPhase::Bite) {
      if (chance(0.85)) return click(now + uniform(0, 3000), uniform(40, 151), uniform(0, 135));
      return look(now + uniform(500, 4000));
    }
    if (p.controls.list1.visible()) {
      const std::int64_t at = now + uniform(200, 3000);
      const std::int64_t r = uniform(0, 99);
      if (r < 30) {
        a = look(at);
        a.kind = Action::Select;
        a.x = static_cast<int>(uniform(-1, p.controls.list1.count()));
        return a;
      }
      if (r < 50) {
        a = click(at, uniform(10, 140), uniform(10, 100));
        a.kind = Action::DoubleClick;
        return a;
      }
      if (r < 65) return click(at, uniform(17, 70), uniform(129, 143));
      if (r < 85) return click(at, uniform(73, 88), uniform(129, 143));
      return look(at);
    }
    const std::int64_t r = uniform(0, 99);
    if (r < 60) {
      a = look(now + uniform(300, 2500));
      if (chance(0.05)) a.busyMs = uniform(120, 300);
      return a;
    }
    if (r < 82) return click(now + uniform(100, 8000), uniform(0, 151), uniform(0, 165));
    if (r < 98) {
      // The tackle box, or anywhere: a double-click on the scene is one click.
      a = r < 90 ? click(now + uniform(100, 10'000), uniform(0, 32), uniform(88, 120))
                 : click(now + uniform(100, 10'000), uniform(0, 151), uniform(0, 165));
      a.kind = Action::DoubleClick;
      if (chance(0.5)) a.busyMs = uniform(0, 1500);
      return a;
    }
    return look(now + uniform(1, 10) * kMinuteMs);
  }

 private:
  std::int64_t uniform(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(rng_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  static Action look(std::int64_t at) { return Action{Action::Look, at, 0, 0, 0}; }
  static Action click(std::int64_t at, std::int64_t x, std::int64_t y) {
    return Action{Action::Click, at, static_cast<int>(x), static_cast<int>(y), 0};
  }

  std::mt19937_64 rng_;
  std::int64_t awayUntil_ = 0;
};

// Everything the two programs could be told apart by.
testing::AssertionResult same(const Program& a, const Program& b, const fs::path& logA,
                              const fs::path& logB) {
  const AnglerState& sa = a.form.anglerState();
  const AnglerState& sb = b.form.anglerState();
  if (!(sa == sb)) {
    std::ostringstream out;
    out << "angler ";
    PrintTo(sa, &out);
    out << " against ";
    PrintTo(sb, &out);
    return testing::AssertionFailure() << out.str();
  }
  const std::size_t bytes =
      sizeof(std::uint32_t) * PersistentImage::kWidth * PersistentImage::kHeight;
  if (std::memcmp(a.form.image().data(), b.form.image().data(), bytes) != 0) {
    return testing::AssertionFailure() << "the images differ";
  }
  const HeadlessLine& la = a.controls.line1;
  const HeadlessLine& lb = b.controls.line1;
  if (la.visible() != lb.visible() || la.x1() != lb.x1() || la.y1() != lb.y1() ||
      la.x2() != lb.x2()) {
    return testing::AssertionFailure() << "the lines differ";
  }
  if (!(a.form.caption() == b.form.caption())) {
    return testing::AssertionFailure() << "the captions differ";
  }
  if (!(a.form.ticker().tickerText == b.form.ticker().tickerText) ||
      a.form.ticker().tickerStep != b.form.ticker().tickerStep) {
    return testing::AssertionFailure()
           << "the tickers differ: \"" << a.form.ticker().tickerText.toUtf8() << "\" step "
           << a.form.ticker().tickerStep << " against \"" << b.form.ticker().tickerText.toUtf8()
           << "\" step " << b.form.ticker().tickerStep;
  }
  if (a.form.messageCursor() != b.form.messageCursor() ||
      a.form.messageTable().lastShown != b.form.messageTable().lastShown) {
    return testing::AssertionFailure() << "the message tables differ";
  }
  if (a.controls.sound.playCount() != b.controls.sound.playCount()) {
    return testing::AssertionFailure() << "the sounds differ";
  }
  const HeadlessListBox& ia = a.controls.list1;
  const HeadlessListBox& ib = b.controls.list1;
  bool listsSame = ia.visible() == ib.visible() && ia.count() == ib.count() &&
                   ia.listIndex() == ib.listIndex() &&
                   a.controls.command1.visible() == b.controls.command1.visible() &&
                   a.controls.check1.value() == b.controls.check1.value();
  for (int i = 0; listsSame && i < ia.count(); ++i) {
    listsSame = ia.item(i).text == ib.item(i).text && ia.item(i).data == ib.item(i).data;
  }
  if (!listsSame) return testing::AssertionFailure() << "the catch log views differ";
  RandomSource ra = a.random, rb = b.random;
  if (ra.next() != rb.next()) return testing::AssertionFailure() << "the generators differ";
  if (test::contents(logA) != test::contents(logB)) {
    return testing::AssertionFailure() << "the catch logs differ";
  }
  return testing::AssertionSuccess();
}

std::int64_t fromEnvironment(const char* name, std::int64_t otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoll(value, nullptr, 10) : otherwise;
}

TEST(SleepingSchedule, GivesWhatTheTickingProgramGives) {
  const std::int64_t seeds = fromEnvironment("PELORIN_SLEEPING_SEEDS", 8);
  const std::int64_t hours = fromEnvironment("PELORIN_SLEEPING_HOURS", 6);
  const PictureSet pictures = loadPictureSet();
  const fs::path scratch = test::testFolder("sleeping-");
  Reached reached;
  for (std::int64_t seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Mornings and afternoons by turns, so the snack windows come early.
    const DateTime start{Date{2026, 12, 27 + static_cast<int>(seed % 4)},
                         TimeOfDay{seed % 2 ? 6 : 14, 50, 0}};
    const fs::path folders[] = {scratch / (std::to_string(seed) + "-ticking"),
                                scratch / (std::to_string(seed) + "-sleeping")};
    for (const fs::path& folder : folders) {
      fs::create_directories(folder);
      test::writeFile(folder / "qelpin.mes", kMessages);
    }
    Program ticking(folders[0], pictures, static_cast<std::uint64_t>(seed), start);
    Program sleeping(folders[1], pictures, static_cast<std::uint64_t>(seed), start);
    // A log to list from the start, so cards can be asked for before a catch.
    std::string log;
    for (const std::int16_t fish : std::initializer_list<std::int16_t>{3, 12, 7}) {
      log +=
          catchRecordLine(fish, ticking.form.fishCatalog().names[static_cast<size_t>(fish)], start);
    }
    for (const fs::path& folder : folders) test::writeFile(folder / "qelpin.dat", log);

    TickingLoop every(ticking, reached);
    SleepingLoop asleep(sleeping, reached);
    Player player(static_cast<std::uint64_t>(seed) * 7919);
    std::int64_t now = 0;
    while (now < hours * 60 * kMinuteMs) {
      const Action action = player.next(ticking, now);
      const std::int64_t handledTicking = every.runThrough(action);
      const std::int64_t handledSleeping = asleep.runThrough(action);
      ++reached.actions;
      ASSERT_EQ(handledTicking, handledSleeping) << "action " << reached.actions;
      ASSERT_EQ(every.frames.take(), asleep.frames.take()) << "before action " << reached.actions;
      ASSERT_TRUE(same(ticking, sleeping, folders[0] / "qelpin.dat", folders[1] / "qelpin.dat"))
          << "after action " << reached.actions << " (kind " << action.kind << ") at "
          << handledTicking << " ms";
      if (HasFailure()) return;
      now = std::max(now, handledTicking);
    }
  }
  std::printf(
      "%lld actions, %lld ticks, %lld wakes for them (%.1f %%); %d bites, %d catches, "
      "%d escapes, %d absences, %d snacks, %d cards from the log\n",
      static_cast<long long>(reached.actions), static_cast<long long>(reached.ticks),
      static_cast<long long>(reached.wakes),
      100.0 * static_cast<double>(reached.wakes) / static_cast<double>(reached.ticks),
      reached.bites, reached.catches, reached.escapes, reached.aways, reached.snacks,
      reached.cardsFromLog);
  EXPECT_TRUE(reached.shown.all()) << reached.shown;
  EXPECT_GT(reached.catches, 0);
  EXPECT_GT(reached.escapes, 0);
  EXPECT_GT(reached.aways, 0);
  EXPECT_GT(reached.snacks, 0);
  EXPECT_GT(reached.cardsFromLog, 0);
}

}  // namespace
}  // namespace pelorin
