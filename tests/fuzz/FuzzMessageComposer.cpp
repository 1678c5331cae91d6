// The composer over a fuzzed message table and clock: the first bytes set
// the date, the time and the draws, the rest is the message file. Every line
// it returns is framed by 13 blanks on each side, and every message's body is
// what the expansion as first designed gives: find the first "@" before a
// digit from the start of the text, put the macro's insertion (the composer's
// own for that macro alone) in place of the two characters, and search again
// from the start; then apply the "/" alternative of the last @9.
#include <cstdlib>
#include <functional>
#include <memory>

#include "runtime/RuntimeError.h"
#include "tests/fuzz/FuzzFile.h"
#include "tests/support/FixedClock.h"
#include "ticker/MessageComposer.h"
#include "ticker/MessageLoader.h"

namespace {

using namespace pelorin;

// No text of the file holds this code: its characters are bytes, or pairs
// whose first byte is a lead byte of 0x81 or more.
constexpr CharCode kKeptAtSign = 0x0100;

Text replaced(const Text& text, CharCode from, CharCode to) {
  Text out;
  for (int i = 0; i < text.length(); ++i)
    out += Text::character(text.code(i) == from ? to : text.code(i));
  return out;
}

bool isDigit(CharCode code) { return code >= '0' && code <= '9'; }

Text designedBody(const MessageTable& table, int slot, const MessageMoment& moment,
                  RandomSource& random, const std::function<bool()>& requestSnack) {
  const auto i = static_cast<std::size_t>(slot);
  // An "@" before anything but a digit is no macro and stays as it is.
  Text t;
  const Text& written = table.text[i];
  for (int c = 0; c < written.length(); ++c) {
    const bool kept =
        written.code(c) == '@' && (c + 1 == written.length() || !isDigit(written.code(c + 1)));
    t += Text::character(kept ? kKeptAtSign : written.code(c));
  }
  enum { Whole, Before, After } mode = Whole;
  MessageTable alone;
  alone.toDate[0] = table.toDate[i];
  alone.toTime[0] = table.toTime[i];
  while (const int at = t.find('@')) {
    const int macro = t.code(at) - '0';
    if (macro == 4) {
      if (!requestSnack()) return Text();
      t = t.left(at - 1) + t.mid(at + 2);
      continue;
    }
    alone.text[0] = Text::character('@') + Text::character(t.code(at));
    const Text insertion = composeMessageBody(alone, 0, moment, random, [] { return true; });
    if (macro == 9 && !insertion.empty()) mode = insertion == "0#"_t ? After : Before;
    t = t.left(at - 1) + insertion + t.mid(at + 2);
  }
  t = replaced(t, kKeptAtSign, '@');
  const int slash = t.find('/');
  if (slash == 0 || mode == Whole) return t;
  return mode == Before ? t.left(slash - 1) : t.mid(slash + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  static fuzz::FuzzFile file;
  const Date day = dateFromDayNumber(data[0] * 256 + data[1] + 10000);
  const TimeOfDay time{data[2] % 24, data[3] % 60, data[4] % 60};
  test::FixedClock clock(DateTime{day, time});
  RandomSource random;
  random.fixSeed(data[5]);
  random.randomize();
  const int compositions = data[6] % 64 + 1;
  auto table = std::make_unique<MessageTable>();
  std::int16_t cursor = 0;
  try {
    loadMessageTable(file.write(data + 8, size - 8), *table, cursor);
  } catch (const RuntimeError&) {
    return 0;
  }
  const MessageMoment moment = messageMomentAt(clock.now());
  for (int slot = 0; slot < MessageTable::kSlots &&
                     table->kind[static_cast<std::size_t>(slot)] != MessageTable::kEndMarker;
       ++slot) {
    RandomSource composerDraws, designedDraws;
    composerDraws.fixSeed(data[5]);
    composerDraws.randomize();
    designedDraws.fixSeed(data[5]);
    designedDraws.randomize();
    bool composerSnack = data[7] % 2 == 0, designedSnack = composerSnack;
    const Text body = composeMessageBody(*table, slot, moment, composerDraws,
                                         [&] { return composerSnack = !composerSnack; });
    const Text designed = designedBody(*table, slot, moment, designedDraws,
                                       [&] { return designedSnack = !designedSnack; });
    if (body != designed || composerDraws.next() != designedDraws.next()) std::abort();
  }
  bool snackAccepted = data[7] % 2 == 0;
  MessageComposerContext context{*table, cursor, clock, random,
                                 [&] { return snackAccepted = !snackAccepted; }};
  for (int i = 0; i < compositions; ++i) {
    const Text line = MSset(context);
    if (line.length() < 26) std::abort();
    if (line.left(13) != Text::blanks(13) || line.mid(line.length() - 12) != Text::blanks(13))
      std::abort();
  }
  return 0;
}
