#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Clock.h"
#include "runtime/DateTime.h"
#include "runtime/FieldStream.h"
#include "runtime/Text.h"
#include "runtime/TextFiles.h"

namespace pelorin {

// The bytes of one record: a blank, the index, a blank, then the landing time
// as "mm/dd hh:nn " and the fish's name in code page 932, ended by CR LF.
// Nothing stands between the blank after the index and the time; the reader
// takes lines with a wider gap of blanks just the same.
std::string catchRecordLine(std::int16_t fishIndex, const Text& fishName, const DateTime& landed);

// Appends one record for a landed fish (0 to 15) of that name, stamped with the clock's
// reading, to the catch log in a single write. A failure raises a RuntimeError
// naming the file and the cause; the file then holds exactly the records it
// held before. LockHeld when another program held the log's lock for all of
// the wait (appendToFile): nothing is written then.
[[nodiscard]] Appended appendCatchRecord(const std::filesystem::path& logFile,
                                         std::int16_t fishIndex, const Text& fishName,
                                         const Clock& clock);
// The same for a record line that catchRecordLine made earlier, as when a
// landed fish waits for the lock: it keeps its landing time.
[[nodiscard]] Appended appendCatchLine(const std::filesystem::path& logFile, std::string_view line,
                                       std::chrono::milliseconds lockWait = kLockWait);

// The most bytes one record's text may hold, as read: the landing time and a
// fish's name take 39 bytes at most (the longest name, 9 characters, is 27
// bytes in UTF-8), so a text past this, more than six times the longest, is
// no catch but damage (Form1.cpp holds the bound to the catalog). It keeps
// what one record costs to read small, whatever a damaged log holds.
inline constexpr std::size_t kLongestCatchText = 256;

// Delivers the records in file order, each as soon as it is read; stops
// quietly at the end, at the first record that cannot be read, or when there
// is no file to read. An empty line, a line of blanks, and a UTF-8 byte order
// mark at the start stand for no record. catchText is code page 932 bytes,
// valid only during the call; a text saved in UTF-8 (valid UTF-8 beyond
// ASCII) comes converted. The log is read in pieces, so that the memory
// it takes is that of the records delivered, and nothing after the first
// damaged record is read. No file stays open after the return, whichever way
// it returns.
using CatchRecordSink = std::function<void(std::int16_t fishIndex, std::string_view catchText)>;
void readCatchLog(const std::filesystem::path& logFile, const CatchRecordSink& onRecord);

// Adds the records of another log (`from`, read as readCatchLog reads it, up
// to its first damaged record) after those `logFile` holds, in one append, in
// code page 932 whichever way `from` was saved. Answers how many; raises a
// RuntimeError as appending does, also when another program holds the log's
// lock for all of the wait, and then `logFile` is as it was.
int importCatchLog(const std::filesystem::path& logFile, const std::filesystem::path& from);

// Where readCatchLog takes the bytes from: up to `size` bytes of the log from
// `offset` on, put into `into`; the count, smaller only at the log's end.
using LogSource = PieceSource;
// The same reading from any source, in pieces of `pieceSize` bytes; what it
// delivers does not depend on the size of the pieces.
void readCatchLog(const LogSource& source, const CatchRecordSink& onRecord, std::size_t pieceSize);

}  // namespace pelorin
