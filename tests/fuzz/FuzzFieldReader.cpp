// The sequential field reader on any bytes, against the bytes themselves:
// it always makes progress, each field lies in the buffer after the one
// before, a quoted field holds no quote and a plain one no delimiter, what a
// closing quote drops stands between it and the delimiter, and the line it
// names for a field, or for a quote that never closes, is one more than the
// line ends before it. The field stream reads the same fields from the bytes
// in pieces, until the first read that fails.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/FieldReader.h"
#include "runtime/FieldStream.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Line ends counted up to `offset`, from where the last count stopped.
class LineCount {
 public:
  explicit LineCount(std::string_view bytes) : bytes_(bytes) {}
  int at(std::size_t offset) {
    if (offset < counted_) std::abort();
    for (; counted_ < offset; ++counted_) {
      const char c = bytes_[counted_];
      const bool crlf = c == '\r' && counted_ + 1 < bytes_.size() && bytes_[counted_ + 1] == '\n';
      if (c == '\n' || (c == '\r' && !crlf)) ++line_;
    }
    return line_;
  }

 private:
  std::string_view bytes_;
  std::size_t counted_ = 0;
  int line_ = 1;
};

// Reads with both, a number every `period` turns from the first (never for
// 0), a text on the others, and aborts where they differ.
void compareWithStream(std::string_view bytes, std::size_t pieceSize, std::size_t period) {
  const pelorin::PieceSource source = [bytes](std::uint64_t offset, char* into, std::size_t size) {
    const std::string_view piece = bytes.substr(std::min<std::size_t>(offset, bytes.size()), size);
    std::copy(piece.begin(), piece.end(), into);
    return piece.size();
  };
  pelorin::FieldReader whole(bytes);
  pelorin::FieldStream stream(source, pieceSize);
  for (std::size_t turn = 0;; ++turn) {
    if (turn > bytes.size() + 1) std::abort();
    if (period != 0 && turn % period == 0) {
      const auto expected = whole.readInteger();
      if (stream.readInteger() != expected) std::abort();
      if (!expected) return;
    } else {
      const auto expected = whole.readText();
      const auto got = stream.readText();
      if (got.has_value() != expected.has_value()) std::abort();
      if (!expected) return;
      if (*got != *expected) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::size_t pieceSize : {1, 3, 64}) {
    // Numbers, texts, a number and a text, a number and five texts.
    for (const std::size_t period : {1, 0, 2, 6}) compareWithStream(bytes, pieceSize, period);
  }
  pelorin::FieldReader reader(bytes);
  LineCount lines(bytes);
  std::size_t after = 0;  // where the last field ended
  for (std::size_t turn = 0; !reader.atEnd(); ++turn) {
    if (turn > size + 1) std::abort();
    if (turn % 5 == 4) {
      reader.skipBlankLines();
      if (reader.atEnd()) break;
    }
    const int line = reader.line();
    if (turn % 2 == 0) {
      if (!reader.readInteger()) {
        const int quote = reader.unclosedQuoteLine();
        if (quote != 0 && (quote != line || lines.at(bytes.rfind('"')) != quote)) std::abort();
        continue;
      }
      if (!reader.droppedAfterQuote().empty() &&
          reader.droppedAfterQuote().find_first_of(",\r\n") != std::string_view::npos)
        std::abort();
      continue;
    }
    const auto field = reader.readText();
    if (!field) {
      const int quote = reader.unclosedQuoteLine();
      if (quote != 0) {
        // The quote that opened is the buffer's last, after every field.
        const std::size_t open = bytes.rfind('"');
        if (quote != line || open == std::string_view::npos || open < after) std::abort();
        if (lines.at(open) != quote) std::abort();
      }
      continue;
    }
    const std::size_t start = static_cast<std::size_t>(field->data() - bytes.data());
    if (field->data() < bytes.data() || start + field->size() > size) std::abort();
    if (start < after) std::abort();
    const bool quoted = start > 0 && bytes[start - 1] == '"';
    if (quoted) {
      if (field->find('"') != std::string_view::npos) std::abort();
      if (start + field->size() >= size || bytes[start + field->size()] != '"') std::abort();
      if (lines.at(start - 1) != line) std::abort();
      const std::string_view dropped = reader.droppedAfterQuote();
      if (!dropped.empty()) {
        const std::size_t at = static_cast<std::size_t>(dropped.data() - bytes.data());
        if (at <= start + field->size() || isBlank(dropped.front()) || isBlank(dropped.back()) ||
            dropped.find_first_of(",\r\n") != std::string_view::npos)
          std::abort();
      }
    } else {
      if (field->find_first_of(",\r\n") != std::string_view::npos) std::abort();
      if (!reader.droppedAfterQuote().empty()) std::abort();
      if (lines.at(start) != line) std::abort();
    }
    after = start + field->size();
  }
  return 0;
}
