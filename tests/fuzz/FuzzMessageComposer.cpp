// The composer over a fuzzed message table and clock: the first bytes set
// the date, the time and the draws, the rest is the message file. Every line
// it returns is framed by 13 blanks on each side.
#include <cstdlib>
#include <memory>

#include "runtime/RuntimeError.h"
#include "tests/fuzz/FuzzFile.h"
#include "tests/support/FixedClock.h"
#include "ticker/MessageComposer.h"
#include "ticker/MessageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  static pelorin::fuzz::FuzzFile file;
  const pelorin::Date day = pelorin::dateFromDayNumber(data[0] * 256 + data[1] + 10000);
  const pelorin::TimeOfDay time{data[2] % 24, data[3] % 60, data[4] % 60};
  pelorin::test::FixedClock clock(pelorin::DateTime{day, time});
  pelorin::RandomSource random;
  random.fixSeed(data[5]);
  random.randomize();
  const int compositions = data[6] % 64 + 1;
  auto table = std::make_unique<pelorin::MessageTable>();
  std::int16_t cursor = 0;
  try {
    pelorin::loadMessageTable(file.write(data + 8, size - 8), *table, cursor);
  } catch (const pelorin::RuntimeError&) {
    return 0;
  }
  bool snackAccepted = data[7] % 2 == 0;
  pelorin::MessageComposerContext context{*table, cursor, clock, random,
                                          [&] { return snackAccepted = !snackAccepted; }};
  for (int i = 0; i < compositions; ++i) {
    try {
      const pelorin::Text line = pelorin::MSset(context);
      if (line.length() < 26) std::abort();
      if (line.left(13) != pelorin::Text::blanks(13)) std::abort();
    } catch (const pelorin::RuntimeError&) {
      // A message that breaks the file's rules may end the program with a
      // report, never with a crash.
      return 0;
    }
  }
  return 0;
}
