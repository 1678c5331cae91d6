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
  // How many bytes the reads so far have used up.
  std::size_t position() const { return pos_; }
  std::optional<std::int16_t> readInteger();
  // The field's bytes, a view into the buffer given at construction.
  std::optional<std::string_view> readText();

  // The 1-based line on which the next field starts (after its blanks).
  int line();

 private:
  enum class Stop { AtBlankToo, AtDelimiterOnly };
  std::optional<std::string_view> readField(Stop stop);
  void skipBlanks();
  bool atLineEnd() const;
  void consumeLineEnd();
  void consumeDelimiter();

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t countedTo_ = 0;
  int line_ = 1;
};

}  // namespace pelorin
