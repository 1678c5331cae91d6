// The catch log reader on a damaged log, held to the reading rules taken the
// plain way (the field reader over the whole log, with empty lines, a byte
// order mark and UTF-8 texts as the catch log reads them): from the file, and
// from memory in pieces of a few sizes, it delivers exactly those records. An
// append then adds its record after the bytes, on a line of its own.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "catchlog/CatchLog.h"
#include "runtime/Clock.h"
#include "tests/fuzz/FuzzFile.h"
#include "tests/support/ReferenceCatchLog.h"

namespace {

using pelorin::test::CatchRecords;

pelorin::CatchRecordSink collectInto(CatchRecords& records) {
  return [&records](std::int16_t fishIndex, std::string_view catchText) {
    records.emplace_back(fishIndex, std::string(catchText));
  };
}

CatchRecords readInPieces(std::string_view bytes, std::size_t pieceSize) {
  CatchRecords records;
  pelorin::readCatchLog(
      [bytes](std::uint64_t offset, char* into, std::size_t size) {
        const std::string_view piece =
            bytes.substr(std::min<std::size_t>(offset, bytes.size()), size);
        std::copy(piece.begin(), piece.end(), into);
        return piece.size();
      },
      collectInto(records), pieceSize);
  return records;
}

class StoppedClock final : public pelorin::Clock {
 public:
  pelorin::DateTime now() const override {
    return pelorin::DateTime{pelorin::Date{2026, 3, 12}, pelorin::TimeOfDay{14, 5, 0}};
  }
};

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pelorin::fuzz::FuzzFile file;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CatchRecords expected = pelorin::test::referenceCatchLog(bytes);

  CatchRecords fromFile;
  const std::filesystem::path& log = file.write(data, size);
  pelorin::readCatchLog(log, collectInto(fromFile));
  if (fromFile != expected) std::abort();
  for (const std::size_t pieceSize : {1, 2, 3, 7, 64}) {
    if (readInPieces(bytes, pieceSize) != expected) std::abort();
  }

  const StoppedClock clock;
  const pelorin::Text name = pelorin::Text::fromBytes("\x8b\xe0\x8b\x9b");
  if (pelorin::appendCatchRecord(log, 11, name, clock) != pelorin::Appended::Done) std::abort();
  const bool lineEnded = bytes.empty() || bytes.back() == '\r' || bytes.back() == '\n';
  const std::string record = pelorin::catchRecordLine(11, name, clock.now());
  if (fileBytes(log) != std::string(bytes) + (lineEnded ? "" : "\r\n") + record) std::abort();
  return 0;
}
