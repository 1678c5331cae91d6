#pragma once

#include <chrono>
#include <cstdint>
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

// The one window object. It owns all of the program's state and turns each
// event into a call of the part of the program that handles it. Front ends
// (the Qt window, the scenario runner) deliver the events and show the
// persistent image and the controls.
class Form1 final : private AnglerRequests {
 public:
  Form1(const Toolkit& toolkit, Runtime runtime, const PictureSet& pictures);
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

  Toolkit toolkit_;
  Runtime runtime_;
  const PictureSet& pictures_;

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
  std::vector<WaitingCatch> waiting_;
};

}  // namespace pelorin
