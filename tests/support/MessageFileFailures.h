#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/MessageFiles.h"
#include "tests/support/ScratchFolder.h"

// Every way the message file can keep the program from starting, with the
// report that start-up must end with. The loader's tests and the whole
// program's (through the scenario runner) take their cases from here, so
// both say the same about the same files.
namespace pelorin::test {

struct MessageFileFailure {
  const char* what;
  // Puts the damage in place of `file`, a message file that loads.
  std::function<void(const std::filesystem::path& file)> make;
  // The report's line, 0 where no line makes sense.
  int line;
  // The report's cause: all of it, or only its start where `whole` is false
  // (random bytes make up the rest).
  std::string cause;
  bool whole = true;

  // What the report says before the cause: the file and the line.
  std::string where(const std::filesystem::path& file) const {
    return file.string() + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
  }
};

namespace failure {

inline const std::string kComment = "7,,,,,\"A COMMENT\"";

inline std::string noEndMarker(int record) {
  return "record " + std::to_string(record) +
         ": no end marker: the file ends before a record of kind 9";
}

inline std::string kindIsNoNumber(int record, const std::string& shown) {
  return "record " + std::to_string(record) + ": kind is not a number: \"" + shown + "\"";
}

inline std::string kindOutOfRange(int record, const std::string& shown) {
  return "record " + std::to_string(record) + ": kind out of range (-32768 to 32767): \"" + shown +
         "\"";
}

inline std::string quoteNeverClosed(int record) {
  return "record " + std::to_string(record) + ": the quote opened here is never closed";
}

}  // namespace failure

inline std::vector<MessageFileFailure> messageFileFailures() {
  using namespace failure;
  namespace fs = std::filesystem;
  const auto bytes = [](std::string b) {
    return [b](const fs::path& file) { writeFile(file, b); };
  };
  // In place of the file, something else.
  const auto instead = [](std::function<void(const fs::path&)> make) {
    return [make](const fs::path& file) {
      fs::remove(file);
      make(file);
    };
  };
  std::vector<std::string> hundredAndOne;
  for (int n = 1; n <= 101; ++n) {
    hundredAndOne.push_back(message(n));
    if (n % 10 == 0) hundredAndOne.push_back("7,,,,,\"TEN MORE\"");
  }
  hundredAndOne.push_back(kEnd);

  return {
      // No file to read.
      {"missing", instead([](const fs::path&) {}), 0, "file not found"},
      {"a link to a file that is gone",
       instead([](const fs::path& file) { fs::create_symlink("qelpin-old.mes", file); }), 0,
       "file not found"},
      {"a link to itself",
       instead([](const fs::path& file) { fs::create_symlink("qelpin.mes", file); }), 0,
       "cannot be opened: Too many levels of symbolic links"},
      {"a folder", instead([](const fs::path& file) { fs::create_directory(file); }), 0,
       "is a folder, not a file"},
      // Opening a pipe waits for a writer that never comes.
      {"a named pipe", instead([](const fs::path& file) { mkfifo(file.c_str(), 0644); }), 0,
       "is not a plain file (a pipe or a device)"},
      // A device never ends: reading it whole would take all memory.
      {"a link to an endless device",
       instead([](const fs::path& file) { fs::create_symlink("/dev/zero", file); }), 0,
       "is not a plain file (a pipe or a device)"},

      // Files that hold no message file at all.
      {"empty", bytes(""), 1, noEndMarker(1)},
      // Blank lines between records are skipped, so these hold no record.
      {"only line ends", bytes("\r\n\r\n"), 1, noEndMarker(1)},
      {"only blank lines", bytes(" \r\n\t\n  \r\n"), 1, noEndMarker(1)},
      {"random bytes", bytes(randomBytes(4096, 7)), 1, "record 1: kind is not a number: \"", false},
      // A control byte would cut the report short or garble it.
      {"NUL bytes", bytes(std::string(4096, '\0')), 1,
       kindIsNoNumber(1, "????????????????????????")},
      {"0xFF bytes", bytes(std::string(4096, '\xff')), 1, "record 1: kind is not a number: \"",
       false},
      {"random bytes after a good record", bytes(lines({message(1)}) + randomBytes(4096, 11)), 2,
       "record 2: ", false},

      // No end marker: the report names the record that was due and the
      // file's last line that holds anything. A comment counts as a record.
      {"the file ends after a message and a comment",
       bytes(lines(
           {"0,1/1,12/31,0:00,23:59:59,\"ONE\"", kComment, "0,1/1,12/31,0:00,23:59:59,\"TWO\""})),
       3, noEndMarker(4)},
      {"the file ends inside a record", bytes(lines({message(1), "0,1/1,12/31"})), 2,
       noEndMarker(2)},
      {"the file ends after blank lines", bytes(lines({message(1), "", "  ", ""})), 1,
       noEndMarker(2)},
      {"cut after the lead byte of a double-byte character in a plain text",
       bytes(lines({message(1)}) + "0,1/1,12/31,0:00,23:59:59,AB\x82"), 2, noEndMarker(3)},

      // A quote left open swallows the rest of the file: the report names the
      // line where it opened.
      {"a quote that never closes",
       bytes(lines({message(1), "0,1/1,12/31,0:00,23:59:59,\"OPEN", "9,1/1,12/31,0:00,0:00,END"})),
       2, quoteNeverClosed(2)},
      {"a quote that never closes in the end marker",
       bytes(lines({message(1), "9,1/1,12/31,0:00,0:00,\"END", "", "MORE"})), 2,
       quoteNeverClosed(2)},
      {"a quote opened on a line of its own",
       bytes(lines({message(1), "0,1/1,12/31", "0:00,23:59:59", "\"OPEN", "STILL OPEN"})), 4,
       quoteNeverClosed(2)},
      {"a quoted kind that never closes", bytes(lines({message(1), "\"0,1/1,12/31"})), 2,
       quoteNeverClosed(2)},
      {"cut after the lead byte of a double-byte character in a quote",
       bytes(lines({message(1)}) + "0,1/1,12/31,0:00,23:59:59,\"AB\x82"), 2, quoteNeverClosed(2)},
      {"cut after the lead byte of a double-byte character in a comment",
       bytes(lines({message(1)}) + "7,,,,,\"\x82"), 2, quoteNeverClosed(2)},

      // A kind that is no number, shown as written.
      {"a word for a kind, after a comment",
       bytes(lines({message(1), kComment, "ALWAYS,1/1,12/31,0:00,23:59:59,\"THREE\"", kEnd})), 3,
       kindIsNoNumber(3, "ALWAYS")},
      {"a line of commas where a record starts", bytes(lines({message(1), ",,,,,", kEnd})), 2,
       kindIsNoNumber(2, "")},
      {"a kind that is a number and a word", bytes(lines({"0X,1/1,12/31,0:00,0:00,A", kEnd})), 1,
       kindIsNoNumber(1, "0X")},

      // A kind written as a whole number that 16 bits cannot hold.
      {"a kind just above 16 bits", bytes(lines({"32768,1/1,12/31,0:00,0:00,A", kEnd})), 1,
       kindOutOfRange(1, "32768")},
      {"a kind just below 16 bits", bytes(lines({message(1), "-32769,1/1,12/31,0:00,0:00,A"})), 2,
       kindOutOfRange(2, "-32769")},
      {"a kind beyond 32 bits", bytes(lines({"99999999999,1/1,12/31,0:00,0:00,A", kEnd})), 1,
       kindOutOfRange(1, "99999999999")},
      {"cut after the lead byte of a double-byte character in a kind",
       bytes(lines({message(1)}) + "\x82"), 2, kindIsNoNumber(2, "\xEF\xBF\xBD")},

      // Record 111 on line 111 (ten comments stand before it) is the 101st
      // message.
      {"101 messages", bytes(lines(hundredAndOne)), 111,
       "record 111: more than 100 messages: the end marker must follow the 100th message at the "
       "latest"},
  };
}

}  // namespace pelorin::test
