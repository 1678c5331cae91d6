/*
 * Checks a message file by loading it with the program's own loader and then going through the
 * filled slots of the table. A load that fails is reported as the single problem, since there is
 * no table to look at. Otherwise each slot may give a note, which does not count, and problems,
 * which do. The places the loader hands back, indexed like the slots, tie each report to its line
 * and record.
 */
#include "front/sim/MessageFileCheck.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "runtime/RuntimeError.h"
#include "ticker/MessageLoader.h"

namespace pelorin {

namespace {

namespace fs = std::filesystem;

// Two ranges, 32 to 95 and 160 to 223. A small "a" is 97 and falls between them, so it is
// reported.
bool hasGlyph(CharCode code) { return (code >= 32 && code <= 95) || (code >= 160 && code <= 223); }

// Gives the character and its code, so that one which prints as nothing can still be found: code
// 97 reads "a" (0x0061). The cast to 16 bits keeps a negative code to four digits.
std::string shown(CharCode code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(static_cast<std::uint16_t>(code)));
  // Built by appending: gcc 12 at -O3 takes a literal + std::string&& for an
  // overlapping copy (-Wrestrict).
  std::string text = "\"";
  text += Text::character(code).toUtf8();
  text += "\" (";
  text += hex;
  text += ')';
  return text;
}

// Kinds 0 to 2 and 11 to 17 pass; 3, 10 or 18 gets the note.
bool isChosenKind(std::int16_t kind) {
  return kind == 0 || kind == 1 || kind == 2 || (kind >= 11 && kind <= 17);
}

// A kind outside the rules is the author's way to switch a message off: worth
// saying, but no fault.
std::optional<std::string> noteOf(const MessageTable& table, int slot) {
  const auto kind = table.kind[static_cast<size_t>(slot)];
  if (isChosenKind(kind)) return std::nullopt;
  return "note: kind " + std::to_string(kind) + " is never chosen, the message is switched off";
}

std::vector<std::string> problemsOf(const MessageTable& table, int slot, int year) {
  const auto i = static_cast<size_t>(slot);
  std::vector<std::string> problems;
  const auto dateField = [&](const Text& field, const char* name) {
    if (!readDate(field, year))
      problems.push_back(std::string(name) + " \"" + field.toUtf8() + "\" is no date");
  };
  const auto timeField = [&](const Text& field, const char* name) {
    if (!readTime(field))
      problems.push_back(std::string(name) + " \"" + field.toUtf8() + "\" is no time");
  };
  dateField(table.fromDate[i], "from date");
  dateField(table.toDate[i], "to date");
  timeField(table.fromTime[i], "from time");
  timeField(table.toTime[i], "to time");
  const Text& text = table.text[i];
  bool countsDays = false;
  for (int c = 0; c < text.length(); ++c) {
    const CharCode code = text.code(c);
    if (code == '@') {
      // An "@" at the very end has no next character; 0 stands in and is no digit, so it is
      // reported.
      const CharCode next = c + 1 < text.length() ? text.code(c + 1) : 0;
      if (next >= '0' && next <= '9') {
        countsDays = countsDays || next == '9';
        // Steps over the digit, which belongs to the macro.
        ++c;
        continue;
      }
      problems.push_back("\"@\" at character " + std::to_string(c + 1) +
                         " starts no macro and shows as an at sign");
      // Only the "@" is used up here. In "@@5" the first is reported and the second still starts a
      // macro.
      continue;
    }
    if (!hasGlyph(code))
      problems.push_back("character " + std::to_string(c + 1) + " " + shown(code) +
                         " has no glyph in the ticker and shows blank");
  }
  // find answers 0 when there is no "/", so positions count from 1.
  if (countsDays && text.find('/') == 0)
    problems.push_back("@9 without \"/\": the whole text shows, also on the last day");
  return problems;
}

}  // namespace

bool checkMessageFile(const fs::path& file, std::ostream& out) {
  const std::string name = reportedName(file);
  MessageTable table;
  std::int16_t cursor = 0;
  std::vector<RecordPlace> places;
  try {
    loadMessageTable(file, table, cursor, &places);
  } catch (const RuntimeError& error) {
    out << error.what() << "\n1 problem: the program would not start\n";
    return false;
  }
  int count = 0;
  // The bound is tested before the kind is read, so a full table without an end marker stops at
  // its last slot.
  for (int slot = 0; slot < MessageTable::kSlots &&
                     table.kind[static_cast<size_t>(slot)] != MessageTable::kEndMarker;
       ++slot) {
    const RecordPlace& place = places[static_cast<size_t>(slot)];
    const std::string where =
        name + ":" + std::to_string(place.line) + ": record " + std::to_string(place.record) + ": ";
    if (const auto note = noteOf(table, slot)) out << where << *note << "\n";
    // A leap year, so that a window ending on 29 February reads as a date.
    for (const std::string& problem : problemsOf(table, slot, 2000)) {
      out << where << problem << "\n";
      ++count;
    }
  }
  if (count == 0) {
    out << name << ": no problems\n";
  } else {
    out << count << (count == 1 ? " problem\n" : " problems\n");
  }
  // Notes leave the count alone, so a file with nothing but notes still passes.
  return count == 0;
}

}  // namespace pelorin
