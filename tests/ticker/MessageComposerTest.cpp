#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AnglerState.h"
#include "game/LineFight.h"
#include "tests/support/FixedClock.h"
#include "tests/ticker/TickerTestSupport.h"
#include "ticker/MessageComposer.h"

namespace pelorin {
namespace {

using test::FixedClock;
using ticker_test::at;
using ticker_test::Entry;
using ticker_test::tableOf;

constexpr double kSentinel = 0.987654;

struct Composed {
  std::string body;
  bool usedItsDraws;  // took the queued draws, no fewer and no more
};

// The body of one entry at a moment, with the draws given to @5 and @6 and a
// snack request that answers `snackAccepted`.
Composed compose(const Entry& entry, const DateTime& now, const std::vector<double>& draws = {},
                 bool snackAccepted = true) {
  const MessageTable table = tableOf({entry});
  RandomSource random;
  for (const double draw : draws) random.queueDraw(draw);
  random.queueDraw(kSentinel);
  const Text body =
      composeMessageBody(table, 0, messageMomentAt(now), random, [&] { return snackAccepted; });
  return Composed{body.toUtf8(), random.next() == kSentinel};
}

std::string bodyOf(const std::string& text, const DateTime& now,
                   const std::vector<double>& draws = {}) {
  return compose(Entry{.text = text}, now, draws).body;
}

// Every macro on Monday 4 January 1999 at 15:07:00.
TEST(MessageComposer, TheMacrosOnTheWorkedMoment) {
  struct Case {
    Entry entry;
    std::vector<double> draws;
    std::string body;
  };
  const std::vector<Case> cases = {
      {{.text = "@0"}, {}, "1999*"},
      {{.text = "@1"}, {}, "1$4#"},
      {{.text = "@0@1"}, {}, "1999*1$4#"},
      {{.text = "@2"}, {}, "$"},
      {{.text = "@3"}, {}, "PM 3+7,"},
      {{.text = "@5"}, {0.5}, ";;;"},
      {{.text = "@6"}, {0.75}, "7"},
      {{.text = "@7"}, {}, "728#"},
      {{.toTime = "17:00", .text = "@8"}, {}, "1+-53,"},
      {{.toTime = "15:30", .text = "@8"}, {}, "23,"},
      {{.toDate = "01/10", .text = "@9/NOW"}, {}, "6#"},
      {{.toDate = "01/01", .text = "@9/NOW"}, {}, "362#"},
      {{.text = "NO MACRO HERE"}, {}, "NO MACRO HERE"},
      {{.text = "IT IS @3 ON @2"}, {}, "IT IS PM 3+7, ON $"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.text);
    EXPECT_EQ(compose(c.entry, ticker_test::workedMoment(), c.draws).body, c.body);
  }
}

// The macros at the edges of their ranges.
TEST(MessageComposer, TheMacrosAtTheirEdges) {
  struct Case {
    const char* what;
    Entry entry;
    DateTime now;
    std::vector<double> draws;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"Sunday", {.text = "@2"}, at(1999, 1, 3), {}, "#"},
      {"Saturday", {.text = "@2"}, at(1999, 1, 9), {}, ")"},
      {"half past midnight", {.text = "@3"}, at(1999, 1, 4, 0, 30), {}, "AM 12+30,"},
      {"just after noon", {.text = "@3"}, at(1999, 1, 4, 12, 5), {}, "PM 12+5,"},
      {"just before noon", {.text = "@3"}, at(1999, 1, 4, 11, 59, 59), {}, "AM 11+59,"},
      {"fewest stars", {.text = "@5"}, at(1999, 1, 4), {0.0}, ";"},
      {"most stars", {.text = "@5"}, at(1999, 1, 4), {0.99999}, ";;;;;"},
      {"lowest digit", {.text = "@6"}, at(1999, 1, 4), {0.0}, "0"},
      {"highest digit", {.text = "@6"}, at(1999, 1, 4), {0.99999}, "9"},
      {"one draw each", {.text = "@6@5@6"}, at(1999, 1, 4), {0.1, 0.2, 0.3}, "1;;3"},
      {"the day before 2001", {.text = "@7"}, at(2000, 12, 31), {}, "1#"},
      {"1 January 2001", {.text = "@7"}, at(2001, 1, 1), {}, "#"},
      {"after 2001", {.text = "@7"}, at(2001, 1, 2), {}, "-1#"},
      {"over midnight", {.toTime = "02:00:00", .text = "@8"}, at(1999, 1, 4, 23), {}, "3+-0,"},
      {"the present minute",
       {.toTime = "15:07", .text = "@8"},
       at(1999, 1, 4, 15, 7, 40),
       {},
       "0,"},
      {"seconds dropped",
       {.toTime = "15:08:30", .text = "@8"},
       at(1999, 1, 4, 15, 7, 59),
       {},
       "1,"},
      {"a minute ago", {.toTime = "15:06", .text = "@8"}, at(1999, 1, 4, 15, 7), {}, "23+-59,"},
      {"an hour exactly", {.toTime = "16:07", .text = "@8"}, at(1999, 1, 4, 15, 7), {}, "1+-0,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Composed composed = compose(c.entry, c.now, c.draws);
    EXPECT_EQ(composed.body, c.body);
    EXPECT_TRUE(composed.usedItsDraws) << "one draw for each @5 and @6";
  }
}

// @9 counts the days to the entry's last day; the text before the first "/"
// shows until that day and the text after it on the day itself.
TEST(MessageComposer, TheSlashAlternative) {
  struct Case {
    const char* text;
    const char* toDate;
    DateTime now;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"XMAS IN @9/MERRY XMAS", "12/24", at(2026, 12, 20), "XMAS IN 4#"},
      {"XMAS IN @9/MERRY XMAS", "12/24", at(2026, 12, 24), "MERRY XMAS"},
      {"XMAS IN @9/MERRY XMAS", "12/24", at(2026, 12, 25), "XMAS IN 364#"},
      {"NEW YEAR IN @9/HAPPY NEW YEAR", "1/1", at(2026, 12, 1), "NEW YEAR IN 31#"},
      // A leap year's December is as far from New Year as any other's.
      {"NEW YEAR IN @9/HAPPY NEW YEAR", "1/1", at(2028, 12, 1), "NEW YEAR IN 31#"},
      {"NEW YEAR IN @9/HAPPY NEW YEAR", "1/1", at(2028, 12, 31), "NEW YEAR IN 1#"},
      {"NEW YEAR IN @9/HAPPY NEW YEAR", "1/1", at(2029, 1, 1), "HAPPY NEW YEAR"},
      {"ON THE LAST DAY @9", "12/24", at(2026, 12, 24), "ON THE LAST DAY 0#"},
      {"NO SLASH @9 DAYS", "12/24", at(2026, 12, 20), "NO SLASH 4# DAYS"},
      {"12/24 IS IN @9/TODAY", "12/24", at(2026, 12, 20), "12"},
      {"12/24 IS IN @9/TODAY", "12/24", at(2026, 12, 24), "24 IS IN 0#/TODAY"},
      {"A/B WITHOUT @9", "12/24", at(2026, 6, 1), "A"},
      {"A/B", "12/24", at(2026, 12, 24), "A/B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(c.now.date.day));
    EXPECT_EQ(compose(Entry{.toDate = c.toDate, .text = c.text}, c.now).body, c.body);
  }
}

// @9 to 2/29 counts to 2/29 in a leap year and to 2/28, the window's last
// day, in a year without it; once past, it counts to the next year's.
TEST(MessageComposer, CountingToFebruaryTheTwentyNinth) {
  struct Case {
    DateTime now;
    std::string body;
  };
  const std::vector<Case> cases = {
      {at(2024, 2, 20), "IN 9#"},  {at(2024, 2, 29), "LEAP DAY"}, {at(2024, 3, 1), "IN 364#"},
      {at(2025, 2, 20), "IN 8#"},  {at(2025, 2, 28), "LEAP DAY"}, {at(2025, 3, 1), "IN 364#"},
      {at(2027, 3, 1), "IN 365#"}, {at(2027, 12, 31), "IN 60#"},  {at(2100, 2, 28), "LEAP DAY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now.date.year) + "-" + std::to_string(c.now.date.month) + "-" +
                 std::to_string(c.now.date.day));
    EXPECT_EQ(compose(Entry{.toDate = "2/29", .text = "IN @9/LEAP DAY"}, c.now).body, c.body);
  }
}

// An "@" that starts no macro is an ordinary character, and the macros after
// it are still expanded.
TEST(MessageComposer, AnAtSignWithoutADigitStays) {
  const DateTime now = ticker_test::workedMoment();
  EXPECT_EQ(bodyOf("AT THE END @", now), "AT THE END @");
  EXPECT_EQ(bodyOf("@X@1", now), "@X1$4#");
  EXPECT_EQ(bodyOf("@@1@", now), "@1$4#@");
  EXPECT_EQ(bodyOf("@ @6", now, {0.3}), "@ 3");
  // The double-byte at sign of code page 932 is no macro sign.
  EXPECT_EQ(compose(Entry{.text = "\x81\x97"
                                  "1 @1"},
                    now)
                .body,
            "＠1 1$4#");
}

// @4 sends her for a snack when she can go and is removed; when she cannot,
// the whole message is dropped and nothing after the @4 is expanded.
TEST(MessageComposer, TheSnackMacro) {
  const DateTime now = ticker_test::workedMoment();
  const Composed accepted = compose(Entry{.text = "@4SNACK @6"}, now, {0.3}, true);
  EXPECT_EQ(accepted.body, "SNACK 3");
  const Composed refused = compose(Entry{.text = "@4SNACK @6"}, now, {0.3}, false);
  EXPECT_EQ(refused.body, "");
  EXPECT_FALSE(refused.usedItsDraws) << "the @6 after a refused @4 was expanded";
  const Composed late = compose(Entry{.text = "@6 THEN @4"}, now, {0.3}, false);
  EXPECT_EQ(late.body, "");
  EXPECT_TRUE(late.usedItsDraws);
}

// MSset frames the body in 13 blanks, or returns the separator at the end of
// a pass; it records the composed entry as shown today.
TEST(MessageComposer, MSsetFramesTheLineAndRecordsTheDay) {
  MessageTable table = tableOf({Entry{.text = "@1 HI"}, Entry{.text = "@4GONE @6"}});
  std::int16_t cursor = -1;
  FixedClock clock(ticker_test::workedMoment());
  RandomSource random;
  random.queueDraw(kSentinel);
  int snackRequests = 0;
  MessageComposerContext context{table, cursor, clock, random, [&] {
                                   ++snackRequests;
                                   return false;
                                 }};
  EXPECT_EQ(MSset(context), Text::blanks(13) + "1$4# HI"_t + Text::blanks(13));
  EXPECT_EQ(table.lastShown[0], "01/04/1999"_t);
  EXPECT_TRUE(table.lastShown[1].empty());

  EXPECT_EQ(MSset(context), Text::blanks(26));
  EXPECT_EQ(snackRequests, 1);
  EXPECT_EQ(table.lastShown[1], "01/04/1999"_t);
  EXPECT_EQ(random.next(), kSentinel);

  clock.reading = at(1999, 1, 5, 9);
  const Text separator = MSset(context);
  EXPECT_EQ(separator, Text::blanks(13) + "^__"_t + Text::blanks(13));
  EXPECT_EQ(separator.length(), 29);
  EXPECT_EQ(table.lastShown[0], "01/04/1999"_t);
  EXPECT_EQ(cursor, 0);
}

// Through the angler's own RequestSnack: at rest she goes for her snack at
// the next tick; away she is left alone and the message is dropped.
TEST(MessageComposer, TheSnackMacroSteersTheAngler) {
  struct Case {
    AnglerPhase shown;
    AnglerPhase next;
    std::int16_t delay;
    std::string line;
  };
  const std::vector<Case> cases = {
      {AnglerPhase::Idle, AnglerPhase::Snack, 0, "             OYATSU             "},
      {AnglerPhase::Bored, AnglerPhase::Snack, 0, "             OYATSU             "},
      {AnglerPhase::Snack, AnglerPhase::Snack, 0, "             OYATSU             "},
      {AnglerPhase::Away, AnglerPhase::Idle, 40, std::string(26, ' ')},
      {AnglerPhase::Reel2, AnglerPhase::Idle, 40, std::string(26, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shown));
    MessageTable table = tableOf({Entry{.text = "@4OYATSU"}});
    std::int16_t cursor = -1;
    FixedClock clock(at(2026, 3, 12, 15));
    RandomSource random;
    AnglerState angler;
    angler.shownState = c.shown;
    angler.delayTicks = 40;
    MessageComposerContext context{table, cursor, clock, random,
                                   [&] { return RequestSnack(angler); }};
    EXPECT_EQ(MSset(context).toUtf8(), c.line);
    EXPECT_EQ(angler.nextState, c.next);
    EXPECT_EQ(angler.delayTicks, c.delay);
    EXPECT_EQ(table.lastShown[0], "03/12/2026"_t);
  }
}

}  // namespace
}  // namespace pelorin
