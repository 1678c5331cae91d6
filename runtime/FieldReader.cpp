/*
 * Walks a buffer with one position that each read moves past its field and the delimiter behind
 * it. Both public reads go through readField, which first clears what the previous read noted
 * about quotes. Line numbers come from a second position that counts separately and leaves the
 * reading position alone. Returned fields are views, so the buffer must outlive them.
 */
#include "runtime/FieldReader.h"

#include "runtime/Format.h"

namespace pelorin {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEndChar(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void FieldReader::skipBlanks() {
  while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) ++pos_;
}

bool FieldReader::atLineEnd() const { return pos_ < bytes_.size() && isLineEndChar(bytes_[pos_]); }

void FieldReader::consumeLineEnd() {
  // Takes CR LF as one line end. The position must already be on a line end, as the first byte is
  // read unchecked.
  if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
}

// After a field: one comma or one line end belongs to it.
void FieldReader::consumeDelimiter() {
  // A number stops at a blank, so in "12 ,5" the comma is still ahead; left there, it would read
  // as an empty field.
  skipBlanks();
  if (pos_ >= bytes_.size()) return;
  if (bytes_[pos_] == ',') {
    ++pos_;
  } else if (atLineEnd()) {
    consumeLineEnd();
  }
}

std::optional<std::string_view> FieldReader::readField(Stop stop) {
  unclosedQuoteLine_ = 0;
  dropped_ = {};
  skipBlanks();
  // Nothing after a final comma counts as the end, not as one more empty field.
  if (atEnd()) return std::nullopt;
  if (bytes_[pos_] == '"') {
    const std::size_t open = pos_ + 1;
    const std::size_t close = bytes_.find('"', open);
    if (close == std::string_view::npos) {
      // The line is taken before the position jumps to the end, where further reads fail.
      unclosedQuoteLine_ = lineAt(pos_);
      pos_ = bytes_.size();
      return std::nullopt;
    }
    pos_ = close + 1;
    // Whatever stands between the closing quote and the delimiter is dropped.
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEndChar(bytes_[pos_])) ++pos_;
    std::size_t first = close + 1;
    std::size_t last = pos_;
    while (first < last && isBlank(bytes_[first])) ++first;
    while (last > first && isBlank(bytes_[last - 1])) --last;
    // Doubled quotes are no escape: "a""b" yields a, and "b" with its quotes lands here.
    dropped_ = bytes_.substr(first, last - first);
    consumeDelimiter();
    return bytes_.substr(open, close - open);
  }
  const std::size_t start = pos_;
  while (pos_ < bytes_.size()) {
    const char c = bytes_[pos_];
    // Text keeps the blanks before its delimiter; only a number stops at them.
    if (c == ',' || isLineEndChar(c) || (stop == Stop::AtBlankToo && isBlank(c))) break;
    ++pos_;
  }
  const std::string_view field = bytes_.substr(start, pos_ - start);
  consumeDelimiter();
  return field;
}

std::optional<std::int16_t> FieldReader::readInteger() {
  const auto field = readField(Stop::AtBlankToo);
  if (!field) return std::nullopt;
  // The field is already consumed, even when it turns out to be no number.
  return readInteger16(*field);
}

std::optional<std::string_view> FieldReader::readText() { return readField(Stop::AtDelimiterOnly); }

void FieldReader::skipBlankLines() {
  for (std::size_t at = pos_;;) {
    while (at < bytes_.size() && isBlank(bytes_[at])) ++at;
    if (at >= bytes_.size() || !isLineEndChar(bytes_[at])) return;
    // The position moves only once the line proves blank, so the indent of a line with content
    // stays unread.
    pos_ = at;
    consumeLineEnd();
    at = pos_;
  }
}

int FieldReader::line() {
  std::size_t target = pos_;
  while (target < bytes_.size() && isBlank(bytes_[target])) ++target;
  return lineAt(target);
}

// Counts on from where the last call stopped, so that asking for each
// record's line costs no more than one pass over the buffer.
int FieldReader::lineAt(std::size_t target) {
  // Counting runs forward only, so an earlier target starts again from the top.
  if (target < countedTo_) {
    countedTo_ = 0;
    line_ = 1;
  }
  for (; countedTo_ < target && countedTo_ < bytes_.size(); ++countedTo_) {
    const char c = bytes_[countedTo_];
    // The CR of a CR LF is passed over and its LF counted, which makes the pair one line.
    const bool crlf = c == '\r' && countedTo_ + 1 < bytes_.size() && bytes_[countedTo_ + 1] == '\n';
    if ((c == '\n') || (c == '\r' && !crlf)) ++line_;
  }
  return line_;
}

}  // namespace pelorin
