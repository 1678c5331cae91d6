#include "runtime/FieldStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/Format.h"

namespace pelorin {

namespace plain_lines {

// Eight bytes are tested at a time, since this scan is most of the reading;
// a byte is flagged where the word minus 0x01s borrows out of a zero byte of
// (word XOR the delimiter), and the lowest flag is always exact.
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

bool readLongNumber(std::string_view digits, std::int16_t& number) {
  const auto read = readInteger16(digits);
  if (read) number = *read;
  return read.has_value();
}

}  // namespace plain_lines

namespace {

using plain_lines::findDelimiter;
using plain_lines::isBlank;
using plain_lines::isDelimiter;

// A number field read a byte at a time, to the same value as readInteger16
// gives for the whole field: a plus sign, then a minus sign, each optional,
// then digits. Leading zeros cost nothing to hold, and the first byte that
// cannot belong to a 16-bit number tells that the field is damaged.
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

// Where the held lines end: after their last line end, or at the end of the
// bytes once they have all been read; 0 when no whole line is held. A CR last
// of all may have its LF still to come, so the lines end before it.
std::size_t wholeLines(std::string_view held, bool ended) {
  if (ended) return held.size();
  if (!held.empty() && held.back() == '\r') held.remove_suffix(1);
  const std::size_t last = held.find_last_of("\r\n");
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

FieldStream::FieldStream(const PieceSource& source, std::size_t pieceSize, std::size_t longestText)
    : source_(source), pieceSize_(std::max<std::size_t>(pieceSize, 1)), longestText_(longestText) {}

void FieldStream::consume(std::size_t count) {
  start_ += count;
  linesKnown_ = false;
}

// Adds the next piece to what is held; false when the source has no more.
bool FieldStream::readMore() {
  if (ended_) return false;
  linesKnown_ = false;
  const std::size_t held = end_ - start_;
  // Not cleared first: a short source touches only the memory it fills.
  if (held + pieceSize_ > capacity_) {
    capacity_ = std::max(2 * pieceSize_, held + pieceSize_);
    // Left uninitialised: the source fills what is read (make_unique_for_overwrite
    // is missing from the browser build's libc++).
    std::unique_ptr<char[]> larger(new char[capacity_]);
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
int FieldStream::peek(std::size_t ahead) {
  while (end_ - start_ <= ahead) {
    if (!readMore()) return -1;
  }
  return static_cast<unsigned char>(buffer_[start_ + ahead]);
}

// Whether the byte `c` comes anywhere after what is held, found by reading
// on without keeping what was read.
bool FieldStream::comesLater(char c) const {
  if (ended_) return false;
  const std::unique_ptr<char[]> scratch(new char[pieceSize_]);
  for (std::uint64_t at = bufferOffset_ + end_;;) {
    const std::size_t count = source_(at, scratch.get(), pieceSize_);
    if (std::string_view(scratch.get(), count).find(c) != std::string_view::npos) return true;
    if (count < pieceSize_) return false;
    at += count;
  }
}

bool FieldStream::skipPrefix(std::string_view prefix) {
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (peek(i) != static_cast<unsigned char>(prefix[i])) return false;
  }
  consume(prefix.size());
  return true;
}

void FieldStream::skipBlankLines() {
  for (int c = peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = peek()) consume(1);
}

bool FieldStream::atEnd() { return peek() < 0; }

void FieldStream::skipBlanks() {
  while (peek() >= 0 && isBlank(static_cast<char>(peek()))) consume(1);
}

// After a field: one comma or one line end belongs to it.
void FieldStream::consumeDelimiter() {
  skipBlanks();
  const int c = peek();
  if (c == ',' || c == '\n') {
    consume(1);
  } else if (c == '\r') {
    consume(1);
    if (peek() == '\n') consume(1);
  }
}

// What stands between a closing quote and the delimiter is dropped.
void FieldStream::dropToDelimiter() {
  for (int c = peek(); c >= 0 && !isDelimiter(static_cast<char>(c)); c = peek()) consume(1);
}

std::optional<std::int16_t> FieldStream::readNumberField() {
  skipBlanks();
  NumberField number;
  if (peek() == '"') {
    consume(1);
    for (int c = peek(); c != '"'; c = peek()) {
      if (c < 0 || !number.take(static_cast<char>(c))) return std::nullopt;
      consume(1);
    }
    consume(1);
    dropToDelimiter();
  } else {
    for (int c = peek(); c >= 0; c = peek()) {
      const char byte = static_cast<char>(c);
      if (isDelimiter(byte) || isBlank(byte)) break;
      if (!number.take(byte)) return std::nullopt;
      consume(1);
    }
  }
  consumeDelimiter();
  return number.value();
}

// Into text_; false at the end, for a quote that never closes and for a text
// longer than the longest, which fails at the first byte past it.
bool FieldStream::readTextField() {
  skipBlanks();
  if (peek() < 0) return false;
  text_.clear();
  const auto take = [this](std::string_view bytes) {
    if (bytes.size() > longestText_ - text_.size()) return false;
    text_.append(bytes);
    return true;
  };
  if (peek() == '"') {
    consume(1);
    // Kept beyond what is held only once the quote is known to close, so
    // that a stray quote in a long source costs no memory.
    bool closes = false;
    while (true) {
      const std::string_view bytes = held();
      const std::size_t close = bytes.find('"');
      if (close != std::string_view::npos) {
        if (!take(bytes.substr(0, close))) return false;
        consume(close + 1);
        break;
      }
      if (!take(bytes)) return false;
      consume(bytes.size());
      if (!closes && !(closes = comesLater('"'))) return false;
      readMore();
    }
    dropToDelimiter();
  } else {
    while (true) {
      const std::string_view bytes = held();
      const std::size_t end = findDelimiter(bytes, 0);
      if (!take(bytes.substr(0, end))) return false;
      consume(end);
      if (end < bytes.size() || !readMore()) break;
    }
  }
  consumeDelimiter();
  return true;
}

std::optional<std::int16_t> FieldStream::readInteger() { return readNumberField(); }

std::optional<std::string_view> FieldStream::readText() {
  if (!readTextField()) return std::nullopt;
  return text_;
}

FieldStream::Next FieldStream::nextLines(std::string_view& lines) {
  while (!linesKnown_) {
    linesEnd_ = start_ + wholeLines(held(), ended_);
    linesKnown_ = true;
    if (linesEnd_ > start_) break;
    if (ended_) return Next::End;
    // Less than a piece and no line end: wait for the line's end. More: a
    // line that long is read field by field.
    if (end_ - start_ >= pieceSize_) return Next::Fields;
    readMore();
  }
  lines = std::string_view(buffer_.get() + start_, linesEnd_ - start_);
  return Next::PlainLines;
}

// Once the plain pass has used up the lines held: false when the bytes end.
bool FieldStream::readPastLines() {
  if (!ended_) readMore();
  if (ended_ && start_ == end_) return false;
  linesKnown_ = false;
  return true;
}

// The end the reading came to instead of a record, if it did.
std::optional<FieldStream::Outcome> FieldStream::readFields(std::int16_t& number,
                                                            std::string_view& text) {
  skipBlankLines();
  if (atEnd()) return Outcome::End;
  const auto read = readNumberField();
  if (!read || !readTextField()) return Outcome::Unreadable;
  number = *read;
  text = text_;
  return std::nullopt;
}

}  // namespace pelorin
