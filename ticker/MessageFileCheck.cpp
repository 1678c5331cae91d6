/*
 * Loads a message file with the ticker's own loader and writes what an author should know about it
 * to a stream, one line for each finding. Records are taken slot by slot up to the end marker, and
 * each is looked at for its kind, its fields and characters, and its date window over two years.
 * Problems are counted and turn the result false; notes are only printed. The walk over a text's
 * characters repeats the macro rules of expandMacros and must change with them, while the window
 * check calls the scheduler and the composer themselves.
 */
#include "ticker/MessageFileCheck.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "runtime/RuntimeError.h"
#include "ticker/MessageComposer.h"
#include "ticker/MessageLoader.h"
#include "ticker/MessageScheduler.h"

namespace pelorin {

namespace {

namespace fs = std::filesystem;

// Lower-case ASCII letters, 97 to 122, fall between the two ranges, so each one in a text is
// reported.
bool hasGlyph(CharCode code) { return (code >= 32 && code <= 95) || (code >= 160 && code <= 223); }

// A text in quotes as a report line shows it: a line end or another control
// character inside it would break the line, so it shows as an escape.
std::string inQuotes(std::string_view utf8) {
  std::string text = "\"";
  for (const char c : utf8) {
    // Taken as unsigned because UTF-8 bytes from 0x80 up are negative where char is signed; they
    // would then pass the test for less than 0x20 and come out as escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  text += '"';
  return text;
}

std::string shown(CharCode code) {
  char hex[16];
  // The step through sixteen bits keeps a code below zero from widening to eight hex digits.
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(static_cast<std::uint16_t>(code)));
  // Built by appending: gcc 12 at -O3 takes a literal + std::string&& for an
  // overlapping copy (-Wrestrict).
  std::string text = inQuotes(Text::character(code).toUtf8());
  text += " (";
  text += hex;
  text += ')';
  return text;
}

// A character that code page 932 cannot hold, by its Unicode number.
std::string shownUnheld(const std::string& utf8) {
  // Needs exactly one character, not empty, in valid UTF-8.
  char32_t code = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() > 1) {
    // Strips the length bits of the lead byte; the loop then adds six bits for each further byte.
    // For E2 82 AC the mask is 0xFF >> 4 = 0x0F, leaving 2, then 0x82, then 0x20AC, shown as
    // U+20AC.
    code &= 0xFFu >> (utf8.size() + 1);
    for (std::size_t k = 1; k < utf8.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  }
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  std::string text = inQuotes(utf8);
  text += " (";
  text += number;
  text += ')';
  return text;
}

std::string encodingName(MessageFileReport::Encoding encoding) {
  switch (encoding) {
    case MessageFileReport::Encoding::Utf8:
      return "UTF-8, converted to code page 932";
    case MessageFileReport::Encoding::Utf8WithByteOrderMark:
      return "UTF-8 with a byte order mark, converted to code page 932";
    case MessageFileReport::Encoding::CodePage932:
      break;
  }
  return "code page 932 (Shift_JIS)";
}

// Has to agree with the kinds the scheduler picks, as noteOf tells the author that a message of
// any other kind is switched off.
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

// A month and day is a date when it is a day of some year: 2/29 is, 2/30 is
// not.
constexpr int kLeapYear = 2000;

bool usesMacro(const Text& text, CharCode digit) {
  // Stopping one short of the end leaves a closing "@" unread, as expandMacros does.
  for (int c = 0; c + 1 < text.length(); ++c) {
    if (text.code(c) == '@' && text.code(c + 1) == digit) return true;
  }
  return false;
}

// The record's date window and its @9 as the scheduler and the composer
// themselves work them out, on every day of a leap year and of a year
// without 2/29: the windows may differ by that day alone, and @9 counts to 0
// on the window's last day. What the program makes of 2/29 shows here.
std::vector<std::string> leapDayProblemsOf(const MessageTable& table, int slot,
                                           std::vector<std::string>& notes) {
  const auto i = static_cast<std::size_t>(slot);
  std::vector<std::string> problems;
  // Unreadable dates are already reported by problemsOf, and without both there is no window to
  // try.
  if (!readDate(table.fromDate[i], kLeapYear) || !readDate(table.toDate[i], kLeapYear))
    return problems;
  // A table of one record with this record's dates, open the whole day so that only the date
  // decides at noon. Its text is a bare @9: with no "/" to choose by, the composed body is the
  // count itself.
  MessageTable window;
  window.fromDate[0] = table.fromDate[i];
  window.toDate[0] = table.toDate[i];
  window.fromTime[0] = "0:00"_t;
  window.toTime[0] = "23:59:59"_t;
  window.text[0] = "@9"_t;
  window.kind[1] = MessageTable::kEndMarker;
  readWindowFields(window, 0);
  RandomSource random;
  const auto momentOf = [](std::int64_t day) {
    return messageMomentAt(DateTime{dateFromDayNumber(day), TimeOfDay{12, 0, 0}});
  };
  const auto holds = [&](const MessageMoment& moment) {
    // A new cursor for each call, so that the answer for one day does not hang on the days asked
    // before.
    std::int16_t cursor = -1;
    return selectNextEntry(window, cursor, moment, random).has_value();
  };
  const bool countsDays = usesMacro(table.text[i], '9');
  int days[2] = {0, 0};
  for (const int year : {2024, 2025}) {
    int& held = days[year - 2024];
    const std::int64_t last = dayNumber(Date{year, 12, 31});
    for (std::int64_t day = dayNumber(Date{year, 1, 1}); day <= last; ++day) {
      const MessageMoment moment = momentOf(day);
      if (!holds(moment)) continue;
      ++held;
      // The last day is one that holds while the next does not. The next day may lie in the
      // following year, so 12/31 is not taken for the end of a window that runs on into January.
      if (!countsDays || holds(momentOf(day + 1))) continue;
      // For a window ending on 2/29, the composer moves the end to 2/28 in 2025, so that day must
      // give "0#" as well. The snack callback is only there for the signature, as the text has no
      // @4.
      const Text count = composeMessageBody(window, 0, moment, random, [] { return true; });
      if (count != "0#"_t) {
        problems.push_back("@9 counts \"" + count.toUtf8() + "\" on " +
                           moment.currentDateText.toUtf8() + ", the last day of the window");
      }
    }
  }
  if (days[0] == 0 && days[1] == 0) {
    problems.push_back("the date window holds on no day of 2024 or 2025");
  } else if (days[0] - days[1] > 1 || days[1] - days[0] > 1) {
    // 2/29 accounts for one day at most: 29 days against 28 pass, 29 against 0 do not.
    problems.push_back("the date window holds on " + std::to_string(days[0]) +
                       " days in 2024 but on " + std::to_string(days[1]) + " in 2025");
  } else if (days[1] == 0) {
    // The branches above leave only one day in 2024 and none in 2025 here, which is no fault, so
    // it does not count as a problem.
    notes.push_back("note: the date window holds only in leap years");
  }
  return problems;
}

std::vector<std::string> problemsOf(const MessageTable& table, int slot,
                                    const MessageFileReport& report) {
  const auto i = static_cast<size_t>(slot);
  std::vector<std::string> problems;
  const auto dateField = [&](const Text& field, const char* name) {
    if (!readDate(field, kLeapYear))
      problems.push_back(std::string(name) + " " + inQuotes(field.toUtf8()) + " is no date");
  };
  const auto timeField = [&](const Text& field, const char* name) {
    if (!readTime(field))
      problems.push_back(std::string(name) + " " + inQuotes(field.toUtf8()) + " is no time");
  };
  dateField(table.fromDate[i], "from date");
  dateField(table.toDate[i], "to date");
  timeField(table.fromTime[i], "from time");
  timeField(table.toTime[i], "to time");
  // Held back for the walk over the text below, so that they are reported in their place among its
  // other characters.
  std::vector<const MessageFileReport::Unheld*> unheldInText;
  for (const auto& unheld : report.unheld) {
    if (unheld.slot != slot) continue;
    if (std::string_view(unheld.field) == "text") {
      unheldInText.push_back(&unheld);
    } else {
      problems.push_back(std::string(unheld.field) + ": character " +
                         std::to_string(unheld.position) + " " + shownUnheld(unheld.utf8) +
                         " is not in code page 932 and becomes a blank");
    }
  }
  for (const auto& spanning : report.spanning) {
    if (spanning.slot != slot) continue;
    problems.push_back("the " + std::string(spanning.field) +
                       " runs across a line end: its quote opens on line " +
                       std::to_string(spanning.openLine) + " and closes on line " +
                       std::to_string(spanning.closeLine));
  }
  for (const auto& dropped : report.dropped) {
    if (dropped.slot != slot) continue;
    problems.push_back(inQuotes(dropped.utf8) + " after the closing quote of the " + dropped.field +
                       " is dropped");
  }
  const Text& text = table.text[i];
  bool countsDays = false;
  auto nextUnheld = unheldInText.begin();
  for (int c = 0; c < text.length(); ++c) {
    // Positions count from 1 and c from 0. The walk follows a single iterator, so it relies on the
    // report listing a text's characters in ascending order. The blank left in the table has a
    // glyph, and hasGlyph alone would let it pass.
    if (nextUnheld != unheldInText.end() && (*nextUnheld)->position == c + 1) {
      problems.push_back("character " + std::to_string(c + 1) + " " +
                         shownUnheld((*nextUnheld)->utf8) +
                         " is not in code page 932 and shows blank");
      ++nextUnheld;
      continue;
    }
    const CharCode code = text.code(c);
    if (code == '@') {
      // An "@" at the very end gets code 0, which is no digit, and so is reported like any other
      // stray one.
      const CharCode next = c + 1 < text.length() ? text.code(c + 1) : CharCode{0};
      if (next >= '0' && next <= '9') {
        countsDays = countsDays || next == '9';
        // Steps over the digit, so that the macro is taken as a pair.
        ++c;
        continue;
      }
      problems.push_back("\"@\" at character " + std::to_string(c + 1) +
                         " starts no macro and shows as an at sign");
      continue;
    }
    if (!hasGlyph(code))
      problems.push_back("character " + std::to_string(c + 1) + " " + shown(code) +
                         " has no glyph in the ticker and shows blank");
  }
  // find counts from 1 and gives 0 for no match. applyAlternative then returns the text whole,
  // whichever side @9 chose.
  if (countsDays && text.find('/') == 0)
    problems.push_back("@9 without \"/\": the whole text shows, also on the last day");
  return problems;
}

}  // namespace

bool checkMessageFile(const fs::path& file, std::ostream& out) {
  const std::string name = reportedName(file);
  MessageTable table;
  std::int16_t cursor = 0;
  MessageFileReport report;
  try {
    loadMessageTable(file, table, cursor, &report);
  } catch (const RuntimeError& error) {
    // The loader may throw before or after it has settled the encoding, so it is named only if
    // known.
    if (report.encoding) out << name << ": read as " << encodingName(*report.encoding) << "\n";
    out << error.what() << "\n1 problem: the program would not start\n";
    return false;
  }
  out << name << ": read as " << encodingName(*report.encoding) << "\n";
  int count = 0;
  // The bound is tested first, so a table with every slot filled and no end marker is not read
  // past its end.
  for (int slot = 0; slot < MessageTable::kSlots &&
                     table.kind[static_cast<size_t>(slot)] != MessageTable::kEndMarker;
       ++slot) {
    const RecordPlace& place = report.slotPlaces[static_cast<size_t>(slot)];
    const std::string where =
        name + ":" + std::to_string(place.line) + ": record " + std::to_string(place.record) + ": ";
    std::vector<std::string> notes;
    if (const auto note = noteOf(table, slot)) notes.push_back(*note);
    std::vector<std::string> problems = problemsOf(table, slot, report);
    // Must run before the notes are printed, since it can add one to them.
    for (std::string& problem : leapDayProblemsOf(table, slot, notes))
      problems.push_back(std::move(problem));
    for (const std::string& note : notes) out << where << note << "\n";
    for (const std::string& problem : problems) {
      out << where << problem << "\n";
      ++count;
    }
  }
  if (count == 0) {
    out << name << ": no problems\n";
  } else {
    out << count << (count == 1 ? " problem\n" : " problems\n");
  }
  // Notes alone still give true.
  return count == 0;
}

}  // namespace pelorin
