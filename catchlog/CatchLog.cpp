#include "catchlog/CatchLog.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "runtime/Format.h"
#include "runtime/LinePrinter.h"
#include "runtime/TextFiles.h"

namespace pelorin {

namespace {

// What the log is read in: a long log costs this much memory beside the
// records listed, whatever its size.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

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

// The common index of one to four digits without going through the general
// number reading, which the rest still takes; false for no number. The
// index comes back through a reference: an optional's bytes written apart
// and read back whole stall the loop at every record.
bool readIndex(std::string_view digits, std::int16_t& index) {
  if (!digits.empty() && digits.size() <= 4) {
    int value = 0;
    bool plain = true;
    for (const char c : digits) {
      if (c < '0' || c > '9') {
        plain = false;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (plain) {
      index = static_cast<std::int16_t>(value);
      return true;
    }
  }
  const auto number = readInteger16(digits);
  if (number) index = *number;
  return number.has_value();
}

// A number field read a byte at a time, to the same value as readInteger16
// gives for the whole field: a plus sign, then a minus sign, each optional,
// then digits. Leading zeros cost nothing to hold, and the first byte that
// cannot belong to a 16-bit number tells that the record is damaged.
class NumberField {
 public:
  // False once the field can be no number, whatever follows.
  bool take(char c) {
    if (c == '+' && stage_ == Stage::Start) {
      stage_ = Stage::Plus;
    } else if (c == '-' && (stage_ == Stage::Start || stage_ == Stage::Plus)) {
      stage_ = Stage::Minus;
      negative_ = true;
    } else if (c >= '0' && c <= '9') {
      stage_ = Stage::Digits;
      magnitude_ = magnitude_ * 10 + (c - '0');
      if (magnitude_ > 32768) return false;
    } else {
      return false;
    }
    return true;
  }

  std::optional<std::int16_t> value() const {
    if (stage_ != Stage::Digits || (!negative_ && magnitude_ > 32767)) return std::nullopt;
    return static_cast<std::int16_t>(negative_ ? -magnitude_ : magnitude_);
  }

 private:
  enum class Stage { Start, Plus, Minus, Digits };
  Stage stage_ = Stage::Start;
  bool negative_ = false;
  int magnitude_ = 0;
};

// The bytes of the log not yet read, a piece at a time: what is held is at
// most the unread rest of one piece and the piece after it.
class LogPieces {
 public:
  LogPieces(const LogSource& source, std::size_t pieceSize)
      : source_(source), pieceSize_(std::max<std::size_t>(pieceSize, 1)) {}

  std::string_view held() const { return std::string_view(buffer_.get() + start_, end_ - start_); }
  bool ended() const { return ended_; }
  std::size_t pieceSize() const { return pieceSize_; }

  void consume(std::size_t count) { start_ += count; }

  // Adds the next piece to what is held; false when the log has no more.
  bool readMore() {
    if (ended_) return false;
    const std::size_t held = end_ - start_;
    // Not cleared first: a short log touches only the memory it fills.
    if (held + pieceSize_ > capacity_) {
      capacity_ = std::max(2 * pieceSize_, held + pieceSize_);
      auto larger = std::make_unique_for_overwrite<char[]>(capacity_);
      if (held > 0) std::memcpy(larger.get(), buffer_.get() + start_, held);
      buffer_ = std::move(larger);
    } else if (held > 0) {
      std::memmove(buffer_.get(), buffer_.get() + start_, held);
    }
    bufferOffset_ += start_;
    start_ = 0;
    const std::size_t count = source_(bufferOffset_ + held, buffer_.get() + held, pieceSize_);
    end_ = held + count;
    if (count < pieceSize_) ended_ = true;
    return count > 0;
  }

  // The byte `ahead` places on, reading more as needed; -1 past the end.
  int peek(std::size_t ahead = 0) {
    while (end_ - start_ <= ahead) {
      if (!readMore()) return -1;
    }
    return static_cast<unsigned char>(buffer_[start_ + ahead]);
  }

  // Whether the byte `c` comes anywhere after what is held, found by
  // reading on without keeping what was read.
  bool comesLater(char c) const {
    if (ended_) return false;
    const auto scratch = std::make_unique_for_overwrite<char[]>(pieceSize_);
    for (std::uint64_t at = bufferOffset_ + end_;;) {
      const std::size_t count = source_(at, scratch.get(), pieceSize_);
      if (std::string_view(scratch.get(), count).find(c) != std::string_view::npos) return true;
      if (count < pieceSize_) return false;
      at += count;
    }
  }

 private:
  const LogSource& source_;
  std::size_t pieceSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  // What is held: buffer_[start_, end_).
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  // Where in the log buffer_ starts.
  std::uint64_t bufferOffset_ = 0;
  bool ended_ = false;
};

// A log that the program wrote holds only lines of the one plain shape, and a
// long log is read every time the view opens, so such lines are taken apart
// here in a single pass over whole lines held in memory. A record of any other
// shape (a comma, a quote, a number alone on its line, a line longer than a
// piece) is left to FieldByField; what both deliver is the same by
// construction, since this only accepts records on which the field syntax
// leaves no choice.
class PlainRecordScanner {
 public:
  // `lines` ends right after a line end, or at the end of the log.
  explicit PlainRecordScanner(std::string_view lines) : bytes_(lines) {}

  enum class Outcome { Record, End, Unreadable, Unusual };

  // On Record, the fields are in fishIndex() and catchText(). On End the
  // lines are used up, on Unreadable the record is damaged, and on Unusual
  // nothing of the record was consumed.
  Outcome next() {
    std::size_t at = pos_;
    const std::size_t size = bytes_.size();
    // Empty lines and lines of blanks stand for no record.
    while (at < size && (isBlank(bytes_[at]) || isLineEnd(bytes_[at]))) ++at;
    pos_ = at;
    if (at == size) return Outcome::End;

    const std::size_t numberStart = at;
    if (bytes_[at] == '"') return Outcome::Unusual;
    while (at < size && !isDelimiter(bytes_[at]) && !isBlank(bytes_[at])) ++at;
    if (at == size || !isBlank(bytes_[at])) return Outcome::Unusual;
    std::int16_t number = 0;
    if (!readIndex(bytes_.substr(numberStart, at - numberStart), number))
      return Outcome::Unreadable;

    while (at < size && isBlank(bytes_[at])) ++at;
    if (at == size || isDelimiter(bytes_[at]) || bytes_[at] == '"') return Outcome::Unusual;

    const std::size_t textStart = at;
    at = findDelimiter(bytes_, at);
    if (at < size && bytes_[at] == ',') return Outcome::Unusual;
    fishIndex_ = number;
    catchText_ = bytes_.substr(textStart, at - textStart);
    if (at < size) at += bytes_[at] == '\r' && at + 1 < size && bytes_[at + 1] == '\n' ? 2 : 1;
    pos_ = at;
    return Outcome::Record;
  }

  std::int16_t fishIndex() const { return fishIndex_; }
  std::string_view catchText() const { return catchText_; }
  // How much of the lines is used up.
  std::size_t consumed() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::int16_t fishIndex_ = 0;
  std::string_view catchText_;
};

// One record by the runtime's field syntax (a field ends at a comma or line
// end, blanks before it are skipped, a quoted field runs to the next quote,
// a number also ends at a blank), read from the pieces a byte or a run at a
// time, so that no field needs the whole log in memory.
class FieldByField {
 public:
  explicit FieldByField(LogPieces& in) : in_(in) {}

  enum class Outcome { Record, End, Unreadable };

  Outcome next() {
    // Empty lines and lines of blanks stand for no record.
    for (int c = in_.peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = in_.peek())
      in_.consume(1);
    if (in_.peek() < 0) return Outcome::End;
    const auto number = readNumber();
    if (!number) return Outcome::Unreadable;
    if (!readText()) return Outcome::Unreadable;
    fishIndex_ = *number;
    return Outcome::Record;
  }

  std::int16_t fishIndex() const { return fishIndex_; }
  std::string_view catchText() const { return text_; }

 private:
  void skipBlanks() {
    while (in_.peek() >= 0 && isBlank(static_cast<char>(in_.peek()))) in_.consume(1);
  }

  // After a field: one comma or one line end belongs to it.
  void consumeDelimiter() {
    skipBlanks();
    const int c = in_.peek();
    if (c == ',' || c == '\n') {
      in_.consume(1);
    } else if (c == '\r') {
      in_.consume(1);
      if (in_.peek() == '\n') in_.consume(1);
    }
  }

  // What stands between a closing quote and the delimiter is dropped.
  void dropToDelimiter() {
    for (int c = in_.peek(); c >= 0 && !isDelimiter(static_cast<char>(c)); c = in_.peek())
      in_.consume(1);
  }

  std::optional<std::int16_t> readNumber() {
    skipBlanks();
    NumberField number;
    if (in_.peek() == '"') {
      in_.consume(1);
      for (int c = in_.peek(); c != '"'; c = in_.peek()) {
        if (c < 0 || !number.take(static_cast<char>(c))) return std::nullopt;
        in_.consume(1);
      }
      in_.consume(1);
      dropToDelimiter();
    } else {
      for (int c = in_.peek(); c >= 0; c = in_.peek()) {
        const char byte = static_cast<char>(c);
        if (isDelimiter(byte) || isBlank(byte)) break;
        if (!number.take(byte)) return std::nullopt;
        in_.consume(1);
      }
    }
    consumeDelimiter();
    return number.value();
  }

  bool readText() {
    skipBlanks();
    if (in_.peek() < 0) return false;
    text_.clear();
    if (in_.peek() == '"') {
      in_.consume(1);
      // Kept beyond what is held only once the quote is known to close, so
      // that a stray quote in a long log costs no memory.
      bool closes = false;
      while (true) {
        const std::string_view held = in_.held();
        const std::size_t close = held.find('"');
        if (close != std::string_view::npos) {
          text_.append(held.substr(0, close));
          in_.consume(close + 1);
          break;
        }
        text_.append(held);
        in_.consume(held.size());
        if (!closes && !(closes = in_.comesLater('"'))) return false;
        in_.readMore();
      }
      dropToDelimiter();
    } else {
      while (true) {
        const std::string_view held = in_.held();
        const std::size_t end = findDelimiter(held, 0);
        text_.append(held.substr(0, end));
        in_.consume(end);
        if (end < held.size() || !in_.readMore()) break;
      }
    }
    consumeDelimiter();
    return true;
  }

  LogPieces& in_;
  std::int16_t fishIndex_ = 0;
  std::string text_;
};

// Where the held lines end: after their last line end, or at the end of the
// log once it has all been read; 0 when no whole line is held. A CR last of
// all may have its LF still to come, so the lines end before it.
std::size_t wholeLines(std::string_view held, bool ended) {
  if (ended) return held.size();
  if (!held.empty() && held.back() == '\r') held.remove_suffix(1);
  const std::size_t last = held.find_last_of("\r\n");
  return last == std::string_view::npos ? 0 : last + 1;
}

void readRecords(LogPieces& in, const CatchRecordSink& onRecord) {
  // An editor's UTF-8 byte order mark.
  if (in.peek(0) == 0xEF && in.peek(1) == 0xBB && in.peek(2) == 0xBF) in.consume(3);
  FieldByField fields(in);
  while (true) {
    const std::string_view held = in.held();
    const std::size_t lines = wholeLines(held, in.ended());
    if (lines == 0) {
      if (in.ended()) return;
      // Less than a piece: wait for the line's end; more: a line that long
      // is read field by field.
      if (held.size() < in.pieceSize()) {
        in.readMore();
        continue;
      }
    } else {
      PlainRecordScanner scanner(held.substr(0, lines));
      PlainRecordScanner::Outcome outcome;
      while ((outcome = scanner.next()) == PlainRecordScanner::Outcome::Record)
        deliver(onRecord, scanner.fishIndex(), scanner.catchText());
      in.consume(scanner.consumed());
      if (outcome == PlainRecordScanner::Outcome::Unreadable) return;
      if (outcome == PlainRecordScanner::Outcome::End) {
        if (!in.ended()) in.readMore();
        if (in.ended() && in.held().empty()) return;
        continue;
      }
    }
    switch (fields.next()) {
      case FieldByField::Outcome::Record:
        deliver(onRecord, fields.fishIndex(), fields.catchText());
        break;
      case FieldByField::Outcome::End:
      case FieldByField::Outcome::Unreadable:
        return;
    }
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

void readCatchLog(const LogSource& source, const CatchRecordSink& onRecord, std::size_t pieceSize) {
  LogPieces pieces(source, pieceSize);
  readRecords(pieces, onRecord);
}

void readCatchLog(const std::filesystem::path& logFile, const CatchRecordSink& onRecord) {
  std::optional<FileInPieces> file = FileInPieces::open(logFile);
  if (!file) return;
  const LogSource source = [&file](std::uint64_t offset, char* into, std::size_t size) {
    return file->readAt(offset, into, size);
  };
  readCatchLog(source, onRecord, kPieceSize);
}

}  // namespace pelorin
