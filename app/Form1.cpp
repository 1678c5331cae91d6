#include "app/Form1.h"

#include <utility>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchLogViewer.h"
#include "game/LineFight.h"
#include "ticker/MessageComposer.h"
#include "ticker/MessageLoader.h"

namespace pelorin {

// A record the program writes is the landing time and a name; the reader
// takes a text several times that long, for hand edits, and no longer.
static_assert(kLongestCatchText >= 6 * (sizeof "mm/dd hh:nn " - 1 + FishCatalog::kLongestName));

Form1::Form1(const Toolkit& toolkit, Runtime runtime, const PictureSet& pictures,
             Form1Events events)
    : toolkit_(toolkit),
      runtime_(std::move(runtime)),
      pictures_(pictures),
      events_(std::move(events)),
      titleCaption_(Text::fromBytes("Pelorin")),
      awayCaption_(Text::fromUtf8("○○ おでかけ ○○")),
      biteCaption_(Text::fromUtf8("★★ きたっ！ ★★")),
      caption_(titleCaption_) {}

void Form1::Form_Load() {
  runtime_.random.randomize();
  angler_.shownState = AnglerPhase::Idle;
  angler_.nextState = AnglerPhase::Idle;
  angler_.delayTicks = 0;
  angler_.boredRounds = 0;
  // She starts as she rests: the line hangs where the idle scene has it.
  const LineAnchors& idle = *anglerRow(AnglerPhase::Idle).line;
  angler_.lineTopX = idle.topX;
  angler_.lineTopY = idle.topY;
  angler_.lineBottomX = idle.bottomX;
  requireMessageFile(runtime_.folder);
  loadMessageTable(runtime_.folder.messageFile(), messageTable_, messageCursor_);
  fishCatalog_.fill();
}

void Form1::Form_Click() { AnglerClick(angler_, fishCatalog_, runtime_.random); }

void Form1::Timer1_Timer() {
  if (!waiting_.empty()) writeWaitingCatches(std::chrono::milliseconds(0));
  if (angler_.delayTicks > 0) {
    --angler_.delayTicks;
  } else {
    AnglerStep();
  }
  if (angler_.fightLevel != 0) TensionWalk();
  painter_.drawFishingLine(angler_, toolkit_.line1);
  painter_.animateAmbient(angler_);
}

int Form1::quietTicksAhead() const {
  // Each tick tries the waiting catches again.
  if (!waiting_.empty()) return 0;
  // The rules of Timer1_Timer on a copy: a quiet tick runs no step and no
  // fight walk, leaves the line where it is and has no ambient cell due.
  AnglerState state = angler_;
  const LinePlacement& line = painter_.line();
  int quiet = 0;
  while (state.delayTicks > 0 && state.fightLevel == 0 &&
         ScenePainter::placeLine(line, state) == line &&
         ScenePainter::dueAmbientCells(state).empty()) {
    --state.delayTicks;
    ScenePainter::advanceAmbient(state);
    ++quiet;
  }
  return quiet;
}

void Form1::Timer2_Timer() {
  // Passed as a callback, so a message is composed only when the ticker asks for its next line.
  scrollTicker(ticker_, image_, pictures_.glyphStrip, [this] { return MSset(); });
}

void Form1::Image1_DblClick() {
  CatchLogView view{toolkit_.list1, toolkit_.command1, toolkit_.check1};
  // The view shows before anything is read, so it is open however the
  // reading ends.
  pelorin::Image1_DblClick(view, runtime_.folder.catchLog());
  viewOpen_ = true;
  if (events_.viewOpened) events_.viewOpened();
}

void Form1::List1_DblClick() {
  CatchLogView view{toolkit_.list1, toolkit_.command1, toolkit_.check1};
  if (const auto fish = pelorin::List1_DblClick(view, FishCatalog::kSize)) {
    closeView();
    ShowFishCard(*fish);
  }
}

void Form1::Command1_Click() {
  CatchLogView view{toolkit_.list1, toolkit_.command1, toolkit_.check1};
  pelorin::Command1_Click(view);
  closeView();
}

void Form1::closeView() {
  if (!viewOpen_) return;
  viewOpen_ = false;
  if (events_.viewClosed) events_.viewClosed();
}

void Form1::AnglerStep() { pelorin::AnglerStep(angler_, runtime_.random, *this); }

void Form1::TensionWalk() { pelorin::TensionWalk(angler_, fishCatalog_, runtime_.random); }

bool Form1::RequestSnack() { return pelorin::RequestSnack(angler_); }

void Form1::ShowFishCard(std::int16_t index) { pelorin::ShowFishCard(angler_, index); }

Text Form1::MSset() {
  MessageComposerContext context{messageTable_, messageCursor_, runtime_.clock, runtime_.random,
                                 [this] { return RequestSnack(); }};
  return pelorin::MSset(context);
}

void Form1::setCaption(Caption caption) {
  const Text* text = &titleCaption_;
  if (caption == Caption::Away) text = &awayCaption_;
  if (caption == Caption::Bite) text = &biteCaption_;
  // Every step sets it; a front end hears only of a new text.
  if (*text == caption_) return;
  captionKind_ = caption;
  caption_ = *text;
  if (events_.captionChanged) events_.captionChanged(caption_);
}

bool Form1::soundTicked() const { return toolkit_.check1.value() == 1; }

void Form1::playBiteSound() { toolkit_.sound.play(runtime_.folder.biteSound()); }

void Form1::appendCatchRecord(std::int16_t fishIndex) {
  // Made again should it have gone since start-up; this says why it cannot be.
  makeCatchLogFolder(runtime_.folder);
  const std::string line = catchRecordLine(
      fishIndex, fishCatalog_.names.at(static_cast<std::size_t>(fishIndex)), runtime_.clock.now());
  // Behind those that wait already, which keep the log in the order of the
  // landings, and which have had their wait.
  const bool first = waiting_.empty();
  waiting_.push_back({fishIndex, line});
  writeWaitingCatches(first ? kLockWait : std::chrono::milliseconds(0));
}

bool Form1::writeWaitingCatches(std::chrono::milliseconds lockWait) {
  while (!waiting_.empty() && appendCatchLine(runtime_.folder.catchLog(), waiting_.front().line,
                                              lockWait) == Appended::Done) {
    const std::int16_t fish = waiting_.front().fishIndex;
    waiting_.erase(waiting_.begin());
    if (events_.catchWritten) events_.catchWritten(fish);
  }
  // A catch written at its landing never waited.
  if (waiting_.size() != toldWaiting_) {
    toldWaiting_ = waiting_.size();
    if (events_.catchesWaiting) events_.catchesWaiting(toldWaiting_);
  }
  return waiting_.empty();
}

void Form1::paintStatePicture(const SheetCell& cell) {
  painter_.paintStatePicture(angler_, cell, runtime_.random);
}

}  // namespace pelorin
