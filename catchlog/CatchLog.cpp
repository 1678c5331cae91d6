#include "catchlog/CatchLog.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#include "runtime/FieldReader.h"
#include "runtime/Format.h"
#include "runtime/LinePrinter.h"
#include "runtime/TextFiles.h"

namespace pelorin {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// Ends an unquoted field of either kind.
bool isDelimiter(char c) { return c == ',' || isLineEnd(c); }

// The position of the first comma or line end at or after `from`, or the
// size. Eight bytes are tested at a time, since this scan is most of the
// reading; a byte is flagged where the word minus 0x01s borrows out of a zero
// byte of (word XOR the delimiter), and the lowest flag is always exact.
std::size_t findDelimiter(std::string_view bytes, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto zeroBytes = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
  std::size_t at = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      const std::uint64_t flags = zeroBytes(word ^ (kOnes * ',')) |
                                  zeroBytes(word ^ (kOnes * '\r')) |
                                  zeroBytes(word ^ (kOnes * '\n'));
      if (flags != 0) return at + static_cast<std::size_t>(std::countr_zero(flags) / 8);
    }
  }
  while (at < bytes.size() && !isDelimiter(bytes[at])) ++at;
  return at;
}

// The common index of one to four digits without going through the general
// number reading, which the rest still takes.
std::optional<std::int16_t> readIndex(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return readInteger16(digits);
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return readInteger16(digits);
    value = value * 10 + (c - '0');
  }
  return static_cast<std::int16_t>(value);
}

// A log that the program wrote holds only lines of the one plain shape, and a
// long log is read every time the view opens, so such lines are taken apart
// here in a single pass. The moment a line has any other shape (a comma, a
// quote, a number alone on its line), the sequential field reader takes over
// for the rest of the file; what both deliver is the same by construction,
// since this only accepts lines on which the field reader's rules leave no
// choice.
class PlainRecordScanner {
 public:
  explicit PlainRecordScanner(std::string_view bytes) : bytes_(bytes) {}

  enum class Outcome { Record, End, Unreadable, Unusual };

  // On Record, the fields are in fishIndex() and catchText(). On End the
  // file is used up, on Unreadable the field reader would fail here too, and
  // on Unusual nothing was consumed.
  Outcome next() {
    std::size_t at = pos_;
    const std::size_t size = bytes_.size();
    while (at < size && isBlank(bytes_[at])) ++at;
    if (at == size) return Outcome::End;

    const std::size_t numberStart = at;
    if (bytes_[at] == '"') return Outcome::Unusual;
    while (at < size && !isDelimiter(bytes_[at]) && !isBlank(bytes_[at])) ++at;
    if (at == size || !isBlank(bytes_[at])) return Outcome::Unusual;
    const auto number = readIndex(bytes_.substr(numberStart, at - numberStart));
    if (!number) return Outcome::Unreadable;

    while (at < size && isBlank(bytes_[at])) ++at;
    if (at == size || isDelimiter(bytes_[at]) || bytes_[at] == '"') return Outcome::Unusual;

    const std::size_t textStart = at;
    at = findDelimiter(bytes_, at);
    if (at < size && bytes_[at] == ',') return Outcome::Unusual;
    fishIndex_ = *number;
    catchText_ = bytes_.substr(textStart, at - textStart);
    if (at < size) at += bytes_[at] == '\r' && at + 1 < size && bytes_[at + 1] == '\n' ? 2 : 1;
    pos_ = at;
    return Outcome::Record;
  }

  std::int16_t fishIndex() const { return fishIndex_; }
  std::string_view catchText() const { return catchText_; }
  std::string_view rest() const { return bytes_.substr(pos_); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::int16_t fishIndex_ = 0;
  std::string_view catchText_;
};

void readRecordFields(std::string_view bytes, const CatchRecordSink& onRecord) {
  FieldReader reader(bytes);
  while (!reader.atEnd()) {
    const auto fishIndex = reader.readInteger();
    if (!fishIndex) return;
    const auto catchText = reader.readText();
    if (!catchText) return;
    onRecord(*fishIndex, *catchText);
  }
}

}  // namespace

std::string catchRecordLine(std::int16_t fishIndex, const Text& fishName, const DateTime& landed) {
  const Text catchText = formatDateTime(landed, "mm/dd hh:nn ") + fishName;
  return printLine(fishIndex, catchText.toBytes());
}

void appendCatchRecord(const std::filesystem::path& logFile, std::int16_t fishIndex,
                       const Text& fishName, const Clock& clock) {
  appendToFile(logFile, catchRecordLine(fishIndex, fishName, clock.now()));
}

void readCatchLog(const std::filesystem::path& logFile, const CatchRecordSink& onRecord) {
  // The whole file is read and closed before the first record is delivered,
  // so no way out of the loops below can leave it open.
  const auto bytes = tryReadWholeFile(logFile);
  if (!bytes) return;
  PlainRecordScanner scanner(*bytes);
  while (true) {
    switch (scanner.next()) {
      case PlainRecordScanner::Outcome::Record:
        onRecord(scanner.fishIndex(), scanner.catchText());
        break;
      case PlainRecordScanner::Outcome::Unusual:
        readRecordFields(scanner.rest(), onRecord);
        return;
      case PlainRecordScanner::Outcome::End:
      case PlainRecordScanner::Outcome::Unreadable:
        return;
    }
  }
}

}  // namespace pelorin
