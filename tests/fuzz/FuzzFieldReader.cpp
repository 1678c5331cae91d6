// The sequential field reader on any bytes, against the bytes themselves:
// it always makes progress, each field lies in the buffer after the one
// before, a quoted field holds no quote and a plain one no delimiter, what a
// closing quote drops stands between it and the delimiter, and the line it
// names for a field, or for a quote that never closes, is one more than the
// line ends before it.
#include <cstdlib>
#include <string_view>

#include "runtime/FieldReader.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
