#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// How often each fish was landed, and when first and last, counted from the
// catch log's records as the view lists them.
struct FishTally {
  int count = 0;
  // The landing time of the first and the last record in file order, code
  // page 932 bytes; empty while count is 0.
  std::string firstLanding;
  std::string lastLanding;
};

struct CatchTally {
  // One entry per fish index, 0 to the number of fish less one.
  std::vector<FishTally> fish;
  // Every record read, also those whose number is no fish's (only a line
  // edited by hand has one): the length of the view's list.
  int catches = 0;

  explicit CatchTally(int fishCount) : fish(static_cast<std::size_t>(fishCount)) {}
  void add(std::int16_t fishIndex, std::string_view catchText);
  int kindsFound() const;
};

// The landing time at the start of a record's text: its first two words
// ("03/12 14:05"), whatever follows. A text edited into another shape gives
// what stands there, so the album shows the line as the list does.
std::string_view landingText(std::string_view catchText);

// The album's words, in UTF-8, the same in every front end: the top line,
// "6 of 16 kinds found, 9 catches in all", and under a fish's card how often
// and when it was landed ("caught once", "first  03/12 14:05", "last   ...")
// or, for one not caught yet, "？？？".
std::string albumSummary(const CatchTally& tally);
std::vector<std::string> albumCardLines(const FishTally& fish);

// Reads the whole log with readCatchLog: no file, an empty file, a damage or
// any failure of the reading (the memory running out) counts what was read
// before it, as the view lists it; nothing is raised.
CatchTally tallyCatchLog(const std::filesystem::path& logFile, int fishCount);

}  // namespace pelorin
