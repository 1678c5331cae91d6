// What the page calls: one game at a time, made anew when the page starts it
// again with other messages. Texts go both ways in UTF-8; JSON where the page
// wants several things at once.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "catchlog/CatchLog.h"
#include "catchlog/CatchTally.h"
#include "front/pictures/FishCards.h"
#include "front/pictures/PictureAssets.h"
#include "front/web/WebApp.h"
#include "game/AnglerPhase.h"
#include "runtime/RuntimeError.h"
#include "ticker/MessageFileCheck.h"
#include "ticker/MessageLoader.h"

namespace {

using namespace pelorin;

struct Page {
  PictureSet pictures;
  RandomSource random;
  PageClock clock;
  std::unique_ptr<WebApp> app;
  // What the last call that answers with a text answered, kept until the next.
  std::string answer;
  Picture card;
};

Page& page() {
  static Page instance;
  return instance;
}

const char* answer(std::string text) {
  page().answer = std::move(text);
  return page().answer.c_str();
}

std::string jsonText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::int64_t ticks(double now) { return static_cast<std::int64_t>(now); }

PointerButton buttonOf(int button) {
  switch (button) {
    case 0:
      return PointerButton::Left;
    case 1:
      return PointerButton::Right;
    case 2:
      return PointerButton::Middle;
    default:
      return PointerButton::Other;
  }
}

}  // namespace

extern "C" {

// Starts a game (again): the catch log in `folder`, the message file in
// `messageFolder`; the pictures it paints are those pelorin_prepare decodes,
// before the first tick. A seed of -1 seeds from the clock; a clock reading of ""
// reads the system's. Answers "" or the report that ends it.
EMSCRIPTEN_KEEPALIVE const char* pelorin_start(const char* folder, const char* messageFolder,
                                               double seed, const char* clock) {
  Page& p = page();
  p.app.reset();
  p.random = RandomSource();
  try {
    if (seed >= 0) p.random.fixSeed(static_cast<std::uint64_t>(seed));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(clock, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) ==
        6) {
      p.clock.fix(DateTime{Date{year, month, day}, TimeOfDay{hour, minute, second}});
    }
    ProgramFolder where{folder, messageFolder, messageFolder};
    p.app = std::make_unique<WebApp>(p.pictures, std::move(where), p.random, p.clock);
    p.app->load();
  } catch (const std::exception& error) {
    p.app.reset();
    return answer(error.what());
  }
  return answer("");
}

// Decodes the pictures, once; answers "" or the report that ends the game.
// The page shows the window first: nothing is painted before the first tick.
EMSCRIPTEN_KEEPALIVE const char* pelorin_prepare() {
  Page& p = page();
  try {
    // A page has memory to spare and its first scene to show: indexing the
    // sheets' pixels would cost it more time than their decoding.
    if (p.pictures.spriteSheet.width == 0) p.pictures = loadPictureSet(SheetPixels::Whole);
  } catch (const std::exception& error) {
    return answer(error.what());
  }
  return answer("");
}

// The Timer1 ticks run so far, without the whole state's words.
EMSCRIPTEN_KEEPALIVE double pelorin_ticks_run() {
  return page().app ? static_cast<double>(page().app->ticksRun()) : 0;
}

EMSCRIPTEN_KEEPALIVE void pelorin_draws(double r) { page().random.queueDraw(r); }

// Timer1: the ticks due by `now` periods since the start; answers whether any
// ran. Then the period to wake in.
EMSCRIPTEN_KEEPALIVE int pelorin_catch_up(double now) {
  return page().app && page().app->catchUp(ticks(now)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double pelorin_wake_tick() {
  return page().app ? static_cast<double>(page().app->wakeTick()) : 0;
}
EMSCRIPTEN_KEEPALIVE void pelorin_timer2(double now) {
  if (page().app) page().app->timer2(ticks(now));
}
EMSCRIPTEN_KEEPALIVE void pelorin_tick() {
  if (page().app) page().app->tick();
}

// The menu's "Catch log": the view opens as a double-click on the tackle box
// opens it.
EMSCRIPTEN_KEEPALIVE void pelorin_open_view(double now) {
  if (page().app) page().app->deliver(&Form1::Image1_DblClick, ticks(now));
}

// A press of the pointer at scene coordinates (the page's pixels over the
// zoom): its button (0 left, 1 right, 2 middle, 3 other), the event's time in
// ms, the page's double-click limits, the list's item under it. Answers what
// the page shows of it (WebApp::press).
EMSCRIPTEN_KEEPALIVE int pelorin_press(double x, double y, int button, double timeMs,
                                       double intervalMs, double distance, int item, double now) {
  if (!page().app) return 0;
  return page().app->press(ScenePoint{x, y}, buttonOf(button), static_cast<std::int64_t>(timeMs),
                           DoubleClickLimits{static_cast<std::int64_t>(intervalMs), distance}, item,
                           ticks(now));
}
EMSCRIPTEN_KEEPALIVE void pelorin_release(double x, double y, int button, double now) {
  if (page().app) page().app->release(ScenePoint{x, y}, buttonOf(button), ticks(now));
}

// The catch log view's list, as the player picks an item, and the "sound" box.
EMSCRIPTEN_KEEPALIVE void pelorin_select(int index) {
  if (page().app) page().app->list1().select(index);
}
EMSCRIPTEN_KEEPALIVE void pelorin_set_sound(int ticked) {
  if (page().app) page().app->check1().setTicked(ticked != 0);
}
EMSCRIPTEN_KEEPALIVE int pelorin_sound() { return page().app ? page().app->check1().value() : 1; }

EMSCRIPTEN_KEEPALIVE int pelorin_present(int whole) {
  return page().app ? page().app->present(whole != 0) : 0;
}

// "" while the game plays; the report that ended it.
EMSCRIPTEN_KEEPALIVE const char* pelorin_failure() {
  return answer(page().app ? page().app->failure() : "");
}

// The state as the runner prints it, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* pelorin_state() {
  if (!page().app) return answer("{}");
  WebApp& app = *page().app;
  const AnglerState& a = app.form().anglerState();
  std::ostringstream out;
  out << "{\"shown\":" << jsonText(phaseName(a.shownState))
      << ",\"next\":" << jsonText(phaseName(a.nextState)) << ",\"delay\":" << a.delayTicks
      << ",\"fight\":" << a.fightLevel << ",\"tension\":" << a.tension
      << ",\"fish\":" << a.fishIndex << ",\"caption\":" << jsonText(app.caption())
      << ",\"sound\":" << app.check1().value() << ",\"selected\":" << app.list1().listIndex()
      << ",\"ticker\":" << jsonText(app.form().ticker().tickerText.toUtf8())
      << ",\"ticks\":" << app.ticksRun() << ",\"wake\":" << app.wakeTick() << "}";
  return answer(out.str());
}

// A message file as the checker reads it: whether it would load, whether it
// is clean, and the report as pelorin-sim --check prints it.
EMSCRIPTEN_KEEPALIVE const char* pelorin_check(const char* file) {
  std::ostringstream report;
  const bool clean = checkMessageFile(file, report);
  bool loads = true;
  try {
    auto table = std::make_unique<MessageTable>();
    std::int16_t cursor = 0;
    loadMessageTable(file, *table, cursor);
  } catch (const std::exception&) {
    loads = false;
  }
  return answer(std::string("{\"clean\":") + (clean ? "true" : "false") + ",\"loads\":" +
                (loads ? "true" : "false") + ",\"report\":" + jsonText(report.str()) + "}");
}

// Adds the records of the log `from` to the log `into`; answers how many, or
// -1 and the report from pelorin_failure's text.
EMSCRIPTEN_KEEPALIVE const char* pelorin_import(const char* into, const char* from) {
  try {
    return answer(std::to_string(importCatchLog(into, from)));
  } catch (const std::exception& error) {
    return answer(std::string("error ") + error.what());
  }
}

// The album of the catch log `log`: the top line and each card's lines.
EMSCRIPTEN_KEEPALIVE const char* pelorin_album(const char* log) {
  const CatchTally tally = tallyCatchLog(log, FishCatalog::kSize);
  std::string out = "{\"summary\":" + jsonText(albumSummary(tally)) + ",\"cards\":[";
  for (std::size_t i = 0; i < tally.fish.size(); ++i) {
    out += i == 0 ? "{" : ",{";
    out +=
        std::string("\"caught\":") + (tally.fish[i].count > 0 ? "true" : "false") + ",\"lines\":[";
    const auto lines = albumCardLines(tally.fish[i]);
    for (std::size_t k = 0; k < lines.size(); ++k) out += (k == 0 ? "" : ",") + jsonText(lines[k]);
    out += "]}";
  }
  return answer(out + "]}");
}

// The card of fish `index`, or its silhouette: 144 x 136 pixels of
// 0xAARRGGBB at the answer, valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pelorin_card(int index, int silhouette) {
  Page& p = page();
  try {
    // A page has memory to spare and its first scene to show: indexing the
    // sheets' pixels would cost it more time than their decoding.
    if (p.pictures.spriteSheet.width == 0) p.pictures = loadPictureSet(SheetPixels::Whole);
    p.card = fishCardPicture(p.pictures.fishCardSheet, index);
    if (silhouette != 0) p.card = cardSilhouette(p.card);
  } catch (const std::exception&) {
    p.card = Picture{};
  }
  return p.card.pixels.empty() ? nullptr : p.card.pixels.data();
}

// Why a catch could not be written to the log in `folder` now; "" when it can.
EMSCRIPTEN_KEEPALIVE const char* pelorin_log_problem(const char* folder) {
  const ProgramFolder where{folder};
  return answer(catchLogProblem(where).value_or(""));
}

}  // extern "C"

int main() { return 0; }
