#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Text.h"
#include "tests/support/TestFolder.h"
#include "ticker/MessageScheduler.h"
#include "ticker/MessageTable.h"

namespace pelorin::ticker_test {

inline DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime{Date{year, month, day}, TimeOfDay{hour, minute, second}};
}

// Monday 4 January 1999, 15:07:00: the moment the macros are worked out for.
inline DateTime workedMoment() { return at(1999, 1, 4, 15, 7, 0); }

// A fresh folder of the running test's own, so tests can run side by side.
inline std::filesystem::path freshFolder() { return test::testFolder("ticker-"); }

inline std::filesystem::path writeMessageFile(const std::string& bytes) {
  const std::filesystem::path file = freshFolder() / "qelpin.mes";
  test::writeFile(file, bytes);
  return file;
}

struct Entry {
  std::int16_t kind = 0;
  std::string fromDate = "1/1";
  std::string toDate = "12/31";
  std::string fromTime = "0:00";
  std::string toTime = "23:59:59";
  std::string text = "HELLO";
};

// The entries in slots 0, 1, ... and the end marker after them.
inline MessageTable tableOf(const std::vector<Entry>& entries) {
  MessageTable table;
  std::size_t slot = 0;
  for (const Entry& e : entries) {
    table.kind[slot] = e.kind;
    table.fromDate[slot] = Text::fromBytes(e.fromDate);
    table.toDate[slot] = Text::fromBytes(e.toDate);
    table.fromTime[slot] = Text::fromBytes(e.fromTime);
    table.toTime[slot] = Text::fromBytes(e.toTime);
    table.text[slot] = Text::fromBytes(e.text);
    readWindowFields(table, static_cast<int>(slot));
    ++slot;
  }
  table.kind[slot] = MessageTable::kEndMarker;
  return table;
}

}  // namespace pelorin::ticker_test
