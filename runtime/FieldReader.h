#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelorin {

// Reads the comma-separated fields of a sequential text file held in memory,
// one field at a time. A field ends at a comma or a line end; blanks before it
// are skipped; a field opened by a double quote runs to the next one, commas
// and line ends kept, quotes dropped; a number also ends at a blank. A read
// that finds the file at its end, or a number field that is no number, fails.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::optional<std::int16_t> readInteger();
  // The field's bytes, a view into the buffer given at construction.
  std::optional<std::string_view> readText();

  // Skips lines that are empty or hold only blanks, from here on.
  void skipBlankLines();

  // The 1-based line on which the next field starts (after its blanks).
  int line();

  // After a read that failed: the line of the quote that opened its field and
  // never closed, or 0 when the read met the end of the buffer.
  int unclosedQuoteLine() const { return unclosedQuoteLine_; }
  // After a quoted field: what stood between its closing quote and its
  // delimiter, which the field drops, without blanks at either end.
  std::string_view droppedAfterQuote() const { return dropped_; }

 private:
  enum class Stop { AtBlankToo, AtDelimiterOnly };
  std::optional<std::string_view> readField(Stop stop);
  void skipBlanks();
  bool atLineEnd() const;
  void consumeLineEnd();
  void consumeDelimiter();
  int lineAt(std::size_t offset);

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t countedTo_ = 0;
  int line_ = 1;
  int unclosedQuoteLine_ = 0;
  std::string_view dropped_;
};

}  // namespace pelorin
