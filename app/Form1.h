#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/AnglerState.h"
#include "game/AnglerStep.h"
#include "game/FishCatalog.h"
#include "game/ScenePainter.h"
#include "runtime/Clock.h"
#include "runtime/ProgramFolder.h"
#include "runtime/RandomSource.h"
#include "ticker/MessageTable.h"
#include "ticker/TickerRenderer.h"
#include "toolkit/Controls.h"
#include "toolkit/PersistentImage.h"
#include "toolkit/Picture.h"

namespace pelorin {

// The runtime services the window reads: the clock, the one random
// generator and the program's folder.
struct Runtime {
  const Clock& clock;
  RandomSource& random;
  ProgramFolder folder;
};

// What a front end has to react to, told as it happens; any may be left
// empty. Each runs inside the handler that caused it, after the change.
struct Form1Events {
  // The window's caption, each time it becomes another text.
  std::function<void(const Text& caption)> captionChanged;
  // A landed fish whose record is in the catch log now: at its landing, or
  // later, when it had to wait for the log's lock.
  std::function<void(std::int16_t fishIndex)> catchWritten;
  // The catch log view shown, its list filled anew (also when it was open
  // already); and hidden again.
  std::function<void()> viewOpened;
  std::function<void()> viewClosed;
  // How many landed fish wait for the catch log's lock (waitingCatches()),
  // each time that number changes: from 0 when another program held the lock
  // at a landing, back to 0 once all are written.
  std::function<void(std::size_t waiting)> catchesWaiting;
};

// The one window object. It owns all of the program's state and turns each
// event into a call of the part of the program that handles it. Front ends
// (the Qt window, the scenario runner) deliver the events and show the
// persistent image and the controls.
class Form1 final : private AnglerRequests {
 public:
  Form1(const Toolkit& toolkit, Runtime runtime, const PictureSet& pictures,
        Form1Events events = {});
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Handlers. Any of them may raise a RuntimeError, which ends the program.
  void Form_Load();
  void Form_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Image1_DblClick();
  void List1_DblClick();
  void Command1_Click();

  // Operations the handlers call, public for the scenario runner and tests.
  void AnglerStep();
  void TensionWalk();
  bool RequestSnack();
  void ShowFishCard(std::int16_t index);
  Text MSset();

  // How many of the coming Timer1 ticks are quiet if no other event comes
  // first: they only count the delay down and move the ambient cycle on,
  // so nothing is painted, the line and every control stay as they are, no
  // number is drawn and nothing is written. The tick after them changes
  // something; a front end may sleep until it falls due, as long as it runs
  // the quiet ones, in order, before anything else.
  int quietTicksAhead() const;

  const AnglerState& anglerState() const { return angler_; }
  AnglerState& anglerState() { return angler_; }
  const FishCatalog& fishCatalog() const { return fishCatalog_; }
  const MessageTable& messageTable() const { return messageTable_; }
  std::int16_t messageCursor() const { return messageCursor_; }
  const TickerState& ticker() const { return ticker_; }
  const PersistentImage& image() const { return image_; }
  const ProgramFolder& folder() const { return runtime_.folder; }
  // The window's caption, "Pelorin" until a step sets another.
  const Text& caption() const { return caption_; }
  // Which of the three the caption is: a front end that tells of a bite or
  // of her absence elsewhere too (a tray's icon) asks this.
  Caption captionKind() const { return captionKind_; }
  // Whether the catch log view is open: its three controls shown.
  bool viewOpen() const { return viewOpen_; }

  // A landed fish whose record waits for the catch log's lock, which another
  // program held at the landing (appendToFile waits kLockWait at most): the
  // record as it was made then, with its landing time.
  struct WaitingCatch {
    std::int16_t fishIndex;
    std::string line;
  };
  // Oldest first; Timer1 tries them again at every tick.
  const std::vector<WaitingCatch>& waitingCatches() const { return waiting_; }
  // Writes the waiting catches, oldest first, each waiting for the lock
  // `lockWait` at most, as far as the lock lets; whether all are written. One
  // that cannot be written raises a RuntimeError, as at the landing.
  bool writeWaitingCatches(std::chrono::milliseconds lockWait);

 private:
  // What the angler's step asks for.
  void setCaption(Caption caption) override;
  bool soundTicked() const override;
  void playBiteSound() override;
  void appendCatchRecord(std::int16_t fishIndex) override;
  void paintStatePicture(const SheetCell& cell) override;

  void closeView();

  Toolkit toolkit_;
  Runtime runtime_;
  const PictureSet& pictures_;
  Form1Events events_;

  AnglerState angler_;
  FishCatalog fishCatalog_;
  MessageTable messageTable_;
  std::int16_t messageCursor_ = 0;
  TickerState ticker_;
  PersistentImage image_;
  ScenePainter painter_{image_, pictures_};
  Text titleCaption_;
  Text awayCaption_;
  Text biteCaption_;
  Text caption_;
  Caption captionKind_ = Caption::Title;
  bool viewOpen_ = false;
  std::vector<WaitingCatch> waiting_;
  // What the front end was last told waits.
  std::size_t toldWaiting_ = 0;
};

}  // namespace pelorin
