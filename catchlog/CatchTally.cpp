#include "catchlog/CatchTally.h"

#include <algorithm>
#include <exception>

#include "catchlog/CatchLog.h"
#include "runtime/Text.h"

namespace pelorin {

namespace {

// Code page 932 never uses 0x20 as the second byte of a character, so a blank
// byte always is a blank.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view landingText(std::string_view catchText) {
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < catchText.size() && isBlank(catchText[at])) ++at;
  };
  const auto skipWord = [&] {
    while (at < catchText.size() && !isBlank(catchText[at])) ++at;
  };
  skipBlanks();
  const std::size_t start = at;
  skipWord();
  skipBlanks();
  skipWord();
  // For " 03/12 14:05 x", start is 1 and at stops at 12, giving "03/12 14:05"; blank text gives an
  // empty view.
  return catchText.substr(start, at - start);
}

void CatchTally::add(std::int16_t fishIndex, std::string_view catchText) {
  ++catches;
  if (fishIndex < 0 || static_cast<std::size_t>(fishIndex) >= fish.size()) return;
  FishTally& tally = fish[static_cast<std::size_t>(fishIndex)];
  const std::string_view landed = landingText(catchText);
  // Tests the count before this record, so an empty first time is not replaced by a later one.
  if (tally.count++ == 0) tally.firstLanding = landed;
  tally.lastLanding = landed;
}

int CatchTally::kindsFound() const {
  return static_cast<int>(
      std::count_if(fish.begin(), fish.end(), [](const FishTally& t) { return t.count > 0; }));
}

CatchTally tallyCatchLog(const std::filesystem::path& logFile, int fishCount) {
  CatchTally tally(fishCount);
  // Memory that runs out ends the count as it ends the view's listing: what
  // was counted stays, and nothing is said.
  try {
    readCatchLog(logFile, [&](std::int16_t fishIndex, std::string_view catchText) {
      tally.add(fishIndex, catchText);
    });
  } catch (const std::exception&) {
  }
  return tally;
}

std::string albumSummary(const CatchTally& tally) {
  const std::string catches =
      tally.catches == 1 ? "1 catch" : std::to_string(tally.catches) + " catches";
  return std::to_string(tally.kindsFound()) + " of " + std::to_string(tally.fish.size()) +
         " kinds found, " + catches + " in all";
}

std::vector<std::string> albumCardLines(const FishTally& fish) {
  if (fish.count == 0) return {"？？？"};
  return {fish.count == 1 ? "caught once" : "caught " + std::to_string(fish.count) + " times",
          "first  " + Text::fromBytes(fish.firstLanding).toUtf8(),
          "last   " + Text::fromBytes(fish.lastLanding).toUtf8()};
}

}  // namespace pelorin
