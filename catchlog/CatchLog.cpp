#include "catchlog/CatchLog.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#include "runtime/FieldStream.h"
#include "runtime/Format.h"
#include "runtime/LinePrinter.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFiles.h"

namespace pelorin {

namespace {

// What the log is read in: a long log costs this much memory beside the
// records listed, whatever its size.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// Whether the bytes are UTF-8 and hold a character beyond ASCII: a text
// that an editor saved in UTF-8. Code page 932 text almost never passes,
// since its lead bytes 0x81 to 0x9F cannot start a UTF-8 character and its
// trail bytes rarely follow the others as UTF-8 wants.
bool isUtf8BeyondAscii(std::string_view bytes) {
  const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // The time in front of every text is ASCII: eight bytes at a time.
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (std::uint64_t word; at + 8 <= size; at += 8) {
      std::memcpy(&word, byte + at, 8);
      if (const std::uint64_t highs = word & 0x8080808080808080u; highs != 0) {
        at += static_cast<std::size_t>(std::countr_zero(highs) / 8);
        break;
      }
    }
  }
  while (at < size && byte[at] < 0x80) ++at;
  if (at == size) return false;
  // Most code page 932 text ends the question at its first lead byte.
  if (byte[at] < 0xC2 || byte[at] > 0xF4) return false;
  return isWellFormedUtf8(bytes.substr(at));
}

// Hands a record on with its text in code page 932, however it was saved.
void deliver(const CatchRecordSink& onRecord, std::int16_t fishIndex, std::string_view text) {
  if (isUtf8BeyondAscii(text)) {
    onRecord(fishIndex, Text::fromUtf8(text).toBytes());
  } else {
    onRecord(fishIndex, text);
  }
}

void readRecords(FieldStream& fields, const CatchRecordSink& onRecord) {
  // An editor's UTF-8 byte order mark.
  fields.skipPrefix("\xEF\xBB\xBF");
  fields.readIntegersAndTexts([&onRecord](std::int16_t fishIndex, std::string_view catchText) {
    deliver(onRecord, fishIndex, catchText);
  });
}

}  // namespace

std::string catchRecordLine(std::int16_t fishIndex, const Text& fishName, const DateTime& landed) {
  const Text catchText = formatDateTime(landed, "mm/dd hh:nn ") + fishName;
  return printLine(fishIndex, catchText.toBytes());
}

Appended appendCatchRecord(const std::filesystem::path& logFile, std::int16_t fishIndex,
                           const Text& fishName, const Clock& clock) {
  return appendToFile(logFile, catchRecordLine(fishIndex, fishName, clock.now()));
}

Appended appendCatchLine(const std::filesystem::path& logFile, std::string_view line,
                         std::chrono::milliseconds lockWait) {
  return appendToFile(logFile, line, lockWait);
}

void readCatchLog(const LogSource& source, const CatchRecordSink& onRecord, std::size_t pieceSize) {
  FieldStream fields(source, pieceSize, kLongestCatchText);
  readRecords(fields, onRecord);
}

void readCatchLog(const std::filesystem::path& logFile, const CatchRecordSink& onRecord) {
  std::optional<FileInPieces> file = FileInPieces::open(logFile);
  if (!file) return;
  const LogSource source = [&file](std::uint64_t offset, char* into, std::size_t size) {
    return file->readAt(offset, into, size);
  };
  readCatchLog(source, onRecord, kPieceSize);
}

int importCatchLog(const std::filesystem::path& logFile, const std::filesystem::path& from) {
  std::string lines;
  int count = 0;
  readCatchLog(from, [&](std::int16_t fishIndex, std::string_view catchText) {
    lines += printLine(fishIndex, catchText);
    ++count;
  });
  if (count > 0 && appendToFile(logFile, lines) == Appended::LockHeld)
    throw RuntimeError(logFile, "cannot be written: another program holds its lock");
  return count;
}

}  // namespace pelorin
