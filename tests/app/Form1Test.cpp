#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "front/pictures/PictureAssets.h"
#include "runtime/LinePrinter.h"
#include "runtime/ProgramFolder.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/LandingFight.h"
#include "tests/support/ScratchFolder.h"

namespace pelorin {
namespace {

using P = AnglerPhase;

using test::contents;

// Form_Load leaves the angler at her start values and fills the catalog;
// nothing is painted before the first tick.
TEST(Form1, LoadSetsTheStartValues) {
  AnglerRig rig;
  rig.start();
  AnglerState start;
  start.lineTopX = 32;
  start.lineTopY = 0;
  start.lineBottomX = 24;
  EXPECT_EQ(rig.state(), start);
  EXPECT_EQ(rig.form().fishCatalog().names[13].toUtf8(), "シーラカンス");
  EXPECT_EQ(rig.form().fishCatalog().pulls[13], 3);
  EXPECT_EQ(rig.form().caption().toUtf8(), "Pelorin");
  EXPECT_EQ(rig.form().image().generation(), 0u);
}

// Form_Load seeds the one generator, from the fixed seed when one was given.
TEST(Form1, LoadSeedsTheGenerator) {
  AnglerRig rig;
  rig.random.fixSeed(7);
  rig.start();
  RandomSource same;
  same.fixSeed(7);
  same.randomize();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.random.next(), same.next());
}

// The first tick runs the Idle step and paints her picture into the image.
TEST(Form1, FirstTickPaintsIdle) {
  const PictureSet pictures = loadPictureSet();
  AnglerRig rig(pictures);
  rig.start();
  rig.draws({drawFor(1, 3)});
  rig.ticks(1);
  EXPECT_EQ(rig.state().shownState, P::Idle);
  EXPECT_EQ(rig.state().nextState, P::Bored);
  for (const auto& [x, y] : {std::pair{40, 40}, {100, 100}, {151, 135}, {30, 60}}) {
    EXPECT_EQ(rig.form().image().pixel(x, y), pictures.spriteSheet.pixel(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(rig.controls.line1.visible());
  EXPECT_EQ(rig.controls.line1.x1(), 32);
  EXPECT_EQ(rig.controls.line1.x2(), 24);
}

// The step comes first: the tick after the hook shows Reel1, then walks the
// tension of the fish just hooked, then draws the line from the step's
// anchors and the walk's swing.
TEST(Form1, StepThenWalkThenLine) {
  AnglerRig rig;
  rig.start();
  rig.state().nextState = P::Bite;
  rig.ticks(1);
  rig.draws({drawFor(13, 16)});
  rig.form().Form_Click();
  rig.draws({walkStep(+2)});
  rig.ticks(1);
  EXPECT_EQ(rig.state().shownState, P::Reel1);
  EXPECT_EQ(rig.state().tension, 2);
  EXPECT_EQ(rig.state().lineSwing, 6);
  EXPECT_EQ(rig.controls.line1.x1(), 51);
  EXPECT_EQ(rig.controls.line1.y1(), 2);
  EXPECT_EQ(rig.controls.line1.x2(), 30);
}

// The ambient animation runs last: the surf's swing set on a tick reaches
// the line only on the next tick.
TEST(Form1, SurfSwingReachesTheLineOneTickLater) {
  AnglerRig rig;
  rig.start();
  rig.draws({drawFor(1, 3)});
  rig.ticks(1);
  rig.state().animTick = 49;
  rig.ticks(1);
  EXPECT_EQ(rig.state().lineSwing, -2);
  EXPECT_EQ(rig.controls.line1.x2(), 24);
  rig.ticks(1);
  EXPECT_EQ(rig.controls.line1.x2(), 22);
}

// During a fight the walk overwrites the surf's swing before the line is
// drawn, so the surf never moves the line.
TEST(Form1, SurfSwingNeverReachesTheLineInAFight) {
  AnglerRig rig;
  rig.start();
  AnglerState& s = rig.state();
  s.nextState = P::Reel1;
  s.fightLevel = 1;
  s.fishIndex = 4;
  s.animTick = 54;
  rig.draws({walkStep(+1), walkStep(+1)});
  rig.ticks(1);
  EXPECT_EQ(s.lineSwing, -4);
  EXPECT_EQ(rig.controls.line1.x2(), 26);
  rig.ticks(1);
  EXPECT_EQ(s.lineSwing, 4);
  EXPECT_EQ(rig.controls.line1.x2(), 28);
}

// A step that ends the fight keeps the walk from running in the same tick,
// and the line is hidden from the Tumble step on.
TEST(Form1, TumbleEndsTheFightBeforeTheWalk) {
  AnglerRig rig;
  rig.start();
  rig.state().nextState = P::Tumble;
  rig.state().fightLevel = 99;
  rig.state().tension = -3;
  rig.draws({0.0});
  rig.ticks(1);
  EXPECT_EQ(rig.state().tension, -3);
  EXPECT_FALSE(rig.controls.line1.visible());
  EXPECT_EQ(rig.random.next(), 0.0);
}

// The Bite step asks for the sound from the program folder only while
// "sound" is ticked, and puts up its caption either way.
TEST(Form1, BiteSoundFollowsTheCheckBox) {
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked ? "ticked" : "not ticked");
    AnglerRig rig;
    rig.start();
    if (!ticked) rig.controls.check1.toggle();
    rig.state().nextState = P::Bite;
    rig.ticks(1);
    EXPECT_EQ(rig.controls.sound.playCount(), ticked ? 1 : 0);
    if (ticked) {
      EXPECT_EQ(rig.controls.sound.lastPlayed(), rig.folder() / "qelpin.wav");
    }
    EXPECT_EQ(rig.form().caption().toUtf8(), "★★ きたっ！ ★★");
    rig.ticks(31);
    EXPECT_EQ(rig.state().shownState, P::Bored);
    EXPECT_EQ(rig.form().caption().toUtf8(), "Pelorin");
  }
}

// The Caught step appends the fish, the landing time and its name to the
// catch log in the program folder.
TEST(Form1, CaughtAppendsToTheCatchLog) {
  AnglerRig rig;
  rig.start();
  rig.state().nextState = P::Caught;
  rig.state().fishIndex = 13;
  rig.ticks(1);
  const std::string name = rig.form().fishCatalog().names[13].toBytes();
  EXPECT_EQ(contents(rig.folder() / "qelpin.dat"), printLine(13, "01/04 15:07 " + name));
}

#ifndef _WIN32
// A landing while another program holds the catch log's lock waits for it a
// short while only: the catch then waits in memory, with its landing time,
// and every tick tries it again, as quiet ticks may not; a later landing
// waits behind it. Once the lock is let go, the next tick writes them both,
// in the order they were landed. The front end hears how many wait, and of
// each catch when it is written, not before.
TEST(Form1, CatchesWaitForALockedLogAndAreWrittenOnceItIsFree) {
  std::vector<std::string> heard;
  AnglerRig rig(
      PictureSet{},
      Form1Events{
          {},
          [&](std::int16_t fish) { heard.push_back("catch " + std::to_string(fish)); },
          {},
          {},
          [&](std::size_t waiting) { heard.push_back("waiting " + std::to_string(waiting)); }});
  rig.start();
  const std::filesystem::path log = rig.folder() / "qelpin.dat";
  test::writeFile(log, "");
  const int holder = open(log.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  // A file system that takes no locks (a browser's) has none to wait for.
  const int other = open(log.c_str(), O_RDONLY | O_CLOEXEC);
  const bool locks = flock(other, LOCK_EX | LOCK_NB) != 0;
  close(other);
  if (!locks) {
    close(holder);
    GTEST_SKIP() << "the files here take no locks";
  }
  const auto land = [&](std::int16_t fish) {
    rig.state().nextState = P::Caught;
    rig.state().fishIndex = fish;
    rig.state().delayTicks = 0;
    const auto started = std::chrono::steady_clock::now();
    rig.ticks(1);
    return std::chrono::steady_clock::now() - started;
  };
  const auto line = [&](std::int16_t fish) {
    return printLine(
        fish,
        "01/04 15:07 " + rig.form().fishCatalog().names[static_cast<std::size_t>(fish)].toBytes());
  };
  EXPECT_LT(land(13), 4 * kLockWait);
  ASSERT_EQ(rig.form().waitingCatches().size(), 1u);
  EXPECT_EQ(rig.form().waitingCatches()[0].line, line(13));
  EXPECT_EQ(rig.form().quietTicksAhead(), 0);
  rig.clock.reading.time.minute = 9;
  rig.ticks(3);
  EXPECT_LT(land(4), 4 * kLockWait);
  ASSERT_EQ(rig.form().waitingCatches().size(), 2u);
  EXPECT_EQ(contents(log), "");
  EXPECT_EQ(heard, (std::vector<std::string>{"waiting 1", "waiting 2"}));

  flock(holder, LOCK_UN);
  close(holder);
  rig.ticks(1);
  EXPECT_TRUE(rig.form().waitingCatches().empty());
  const std::string later =
      printLine(4, "01/04 15:09 " + rig.form().fishCatalog().names[4].toBytes());
  EXPECT_EQ(contents(log), line(13) + later);
  EXPECT_EQ(heard, (std::vector<std::string>{"waiting 1", "waiting 2", "catch 13", "catch 4",
                                             "waiting 0"}));
  // With the lock free, a landing is written at once, and nothing waits.
  heard.clear();
  land(7);
  EXPECT_EQ(heard, std::vector<std::string>{"catch 7"});
}
#endif

// The front end hears what it has to show: a caption when it becomes
// another (every step sets one), each catch appended, the view opened (each
// time its list is filled) and closed, by its button or for a card.
TEST(Form1, TellsItsFrontEndWhatChanged) {
  HeadlessToolkit controls;
  test::FixedClock clock;
  RandomSource random;
  random.fixSeed(1);
  const std::filesystem::path folder = test::withDefaultMessages(test::testFolder("form1-"));
  std::vector<std::string> heard;
  const PictureSet pictures;
  Form1 form(
      controls.toolkit(), Runtime{clock, random, ProgramFolder{folder}}, pictures,
      Form1Events{
          [&](const Text& caption) { heard.push_back("caption " + caption.toUtf8()); },
          [&](std::int16_t fish) { heard.push_back("catch " + std::to_string(fish)); },
          [&] { heard.push_back("opened"); },
          [&] { heard.push_back("closed"); },
          [&](std::size_t waiting) { heard.push_back("waiting " + std::to_string(waiting)); },
      });
  form.Form_Load();
  AnglerState& state = form.anglerState();
  state.nextState = P::Bite;
  form.Timer1_Timer();
  for (int tick = 0; tick < 31; ++tick) form.Timer1_Timer();
  ASSERT_EQ(state.shownState, P::Bored);
  state.nextState = P::Bored;
  state.delayTicks = 0;
  form.Timer1_Timer();
  EXPECT_EQ(heard, (std::vector<std::string>{"caption ★★ きたっ！ ★★", "caption Pelorin"}));
  EXPECT_EQ(form.caption().toUtf8(), "Pelorin");

  heard.clear();
  form.Image1_DblClick();
  form.Image1_DblClick();
  EXPECT_TRUE(form.viewOpen());
  form.Command1_Click();
  form.Command1_Click();
  EXPECT_FALSE(form.viewOpen());
  state.nextState = P::Caught;
  state.fishIndex = 13;
  state.delayTicks = 0;
  form.Timer1_Timer();
  form.Image1_DblClick();
  controls.list1.select(0);
  form.List1_DblClick();
  EXPECT_FALSE(form.viewOpen());
  EXPECT_EQ(state.nextState, P::FishCard);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "opened", "closed", "catch 13", "opened",
                                             "closed"}));
}

// A program copied into a folder without its message file, away from any
// installed one: the report at start-up names every place the message file
// was looked for, not only the last.
TEST(Form1, LoadWithoutAMessageFileNamesThePlacesLookedIn) {
  const std::filesystem::path root = test::testFolder("form1-");
  std::filesystem::create_directories(root / "mine");
  const ProgramFolder folder = locateProgramFolder(root / "mine", root / "data");
  HeadlessToolkit controls;
  test::FixedClock clock;
  RandomSource random;
  const PictureSet pictures;
  Form1 form(controls.toolkit(), Runtime{clock, random, folder}, pictures);
  try {
    form.Form_Load();
    ADD_FAILURE() << "no report";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(std::string(error.what()), reportedName(root / "share/pelorin/qelpin.mes") +
                                             ": file not found; qelpin.mes was looked for in " +
                                             reportedName(root / "mine") + ", " +
                                             reportedName(root / "data") + " and " +
                                             reportedName(root / "share/pelorin"));
  }
}

// Clicks during the bite and the fight come through Form_Click and steer the
// next tick: the hook shows Reel1, each good pull the next level; the pull
// that lands the fish leads to Caught without a walk (through Tumble for a
// fish of pull 3), and the card of that fish follows 31 ticks later.
TEST(Form1, WorkedFights) {
  struct Case {
    const char* what;
    std::int16_t fish;
    std::vector<P> shown;         // after each tick from the bite on
    std::vector<int> tension;     // after each tick of the fight
    std::vector<P> afterLanding;  // the steps that then show, in order
    std::vector<int> ticks;       // from each of them to the next
  };
  const std::vector<Case> cases = {
      {"the seagull, pull 2 over two levels",
       4,
       {P::Bite, P::Reel1, P::Reel2},
       {0, 2},
       {P::Caught, P::FishCard},
       {31}},
      {"the coelacanth, pull 3 over three levels",
       13,
       {P::Bite, P::Reel1, P::Reel2, P::Reel3},
       {0, 1, 1},
       {P::Tumble, P::Caught, P::FishCard},
       {16, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerRig rig;
    rig.start();
    const std::vector<AnglerState> fight = test::hookAndLand(rig, c.fish);
    ASSERT_EQ(fight.size(), c.shown.size());
    for (std::size_t i = 0; i < fight.size(); ++i) {
      EXPECT_EQ(fight[i].shownState, c.shown[i]) << "tick " << i;
      if (i > 0) {
        EXPECT_EQ(fight[i].fightLevel, static_cast<int>(i)) << "tick " << i;
        EXPECT_EQ(fight[i].tension, c.tension[i - 1]) << "tick " << i;
      }
    }
    EXPECT_EQ(rig.state().fightLevel, kLanded);
    rig.draws({kUntouched});
    rig.ticks(1);
    EXPECT_EQ(rig.state().shownState, c.afterLanding[0]);
    EXPECT_EQ(rig.state().fightLevel, 0);
    EXPECT_EQ(rig.random.next(), kUntouched) << "no walk after the landing";
    for (std::size_t i = 1; i < c.afterLanding.size(); ++i) {
      EXPECT_EQ(rig.ticksToNextStep(), c.ticks[i - 1]);
      EXPECT_EQ(rig.state().shownState, c.afterLanding[i]);
    }
    EXPECT_EQ(rig.state().fishIndex, c.fish);
    const std::string name =
        rig.form().fishCatalog().names[static_cast<std::size_t>(c.fish)].toBytes();
    EXPECT_EQ(contents(rig.folder() / "qelpin.dat"), printLine(c.fish, "01/04 15:07 " + name));
  }
}

}  // namespace
}  // namespace pelorin
