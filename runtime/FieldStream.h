#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// Where a FieldStream takes its bytes from: up to `size` bytes from `offset`
// on, put into `into`; the count, smaller only at the end.
using PieceSource = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size)>;

// The fields of FieldReader, by its rules and to its values, read from a
// source a piece at a time, for bytes too many to hold: the stream holds a
// few pieces at most, and besides them only a field longer than a piece
// while it is read. A read that fails stops inside the field it failed on,
// at the first byte that told it, so nothing after a damaged field is read;
// read no further then.
class FieldStream {
 public:
  // No limit on a text's length.
  static constexpr std::size_t kAnyLength = static_cast<std::size_t>(-1);

  // `source` is used, not copied: it must outlive the stream. A text field
  // longer than `longestText` bytes fails as soon as that is known, so that
  // it costs no more memory than that, however long it runs on.
  FieldStream(const PieceSource& source, std::size_t pieceSize,
              std::size_t longestText = kAnyLength);

  // Drops `prefix` (a byte order mark, say) when the bytes read next start
  // with it; whether they did.
  bool skipPrefix(std::string_view prefix);
  // Skips empty lines and lines of blanks, and the blanks before the next
  // field, so that atEnd tells whether any field is left.
  void skipBlankLines();
  bool atEnd();

  std::optional<std::int16_t> readInteger();
  // The field's bytes, valid until the next call.
  std::optional<std::string_view> readText();

  // Reads records of a number and a text, each as skipBlankLines, readInteger
  // and readText read it, and calls onRecord(number, text) for each, the text
  // valid during the call; then says how the reading ended: End when nothing
  // but blank lines was left, Unreadable when a field failed. A line of the
  // plain shape "number, blanks, text, line end" with no comma or quote, the
  // shape of every line a program writes, is taken apart in one pass over
  // whole lines held, in a loop that is compiled with onRecord, since a long
  // file of such lines is what this costs most on; any other line goes field
  // by field, to the same fields.
  enum class Outcome { End, Unreadable };
  template <typename OnRecord>
  Outcome readIntegersAndTexts(OnRecord&& onRecord);

 private:
  enum class Next { PlainLines, Fields, End };
  Next nextLines(std::string_view& lines);
  bool readPastLines();
  std::optional<Outcome> readFields(std::int16_t& number, std::string_view& text);

  std::string_view held() const { return {buffer_.get() + start_, end_ - start_}; }
  void consume(std::size_t count);
  bool readMore();
  int peek(std::size_t ahead = 0);
  bool comesLater(char c) const;

  void skipBlanks();
  void consumeDelimiter();
  void dropToDelimiter();
  std::optional<std::int16_t> readNumberField();
  bool readTextField();

  const PieceSource& source_;
  std::size_t pieceSize_;
  std::size_t longestText_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  // What is held: buffer_[start_, end_).
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  // Where in the source buffer_ starts.
  std::uint64_t bufferOffset_ = 0;
  bool ended_ = false;
  // Where the whole lines held end, while linesKnown_.
  std::size_t linesEnd_ = 0;
  bool linesKnown_ = false;
  // A text read field by field.
  std::string text_;
};

// The pass over plain lines, here to be compiled into the loop of its caller.
namespace plain_lines {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// Ends an unquoted field of either kind.
inline bool isDelimiter(char c) { return c == ',' || isLineEnd(c); }

// The position of the first comma or line end at or after `from`, or the
// size.
std::size_t findDelimiter(std::string_view bytes, std::size_t from);

// The common number of one to four digits without going through the general
// number reading, which the rest still takes; false for no number. The
// number comes back through a reference: an optional's bytes written apart
// and read back whole stall the loop at every record.
bool readLongNumber(std::string_view digits, std::int16_t& number);
inline bool readNumber(std::string_view digits, std::int16_t& number) {
  if (digits.empty() || digits.size() > 4) return readLongNumber(digits, number);
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return readLongNumber(digits, number);
    value = value * 10 + (c - '0');
  }
  number = static_cast<std::int16_t>(value);
  return true;
}

enum class Result { Record, End, Unreadable, Unusual };

// One record of the plain shape from whole lines, from `at` on, in a single
// pass; the field rules leave no choice on such a line, so what comes out is
// what the reading field by field gives. `at` moves past the blank lines
// before the record in any case, and on Record past the record's line too.
// On End the lines are used up; on Unusual the record is left to the reading
// field by field: a comma, a quote, a number alone on its line. A text longer
// than `longestText` is Unreadable.
inline Result readRecord(std::string_view lines, std::size_t& at, std::int16_t& number,
                         std::string_view& text, std::size_t longestText) {
  const std::size_t size = lines.size();
  std::size_t next = at;
  // Empty lines and lines of blanks stand for no record.
  while (next < size && (isBlank(lines[next]) || isLineEnd(lines[next]))) ++next;
  at = next;
  if (next == size) return Result::End;

  if (lines[next] == '"') return Result::Unusual;
  const std::size_t numberStart = next;
  while (next < size && !isDelimiter(lines[next]) && !isBlank(lines[next])) ++next;
  if (next == size || !isBlank(lines[next])) return Result::Unusual;
  std::int16_t read = 0;
  if (!readNumber(lines.substr(numberStart, next - numberStart), read)) return Result::Unreadable;

  while (next < size && isBlank(lines[next])) ++next;
  if (next == size || isDelimiter(lines[next]) || lines[next] == '"') return Result::Unusual;

  const std::size_t textStart = next;
  next = findDelimiter(lines, next);
  if (next < size && lines[next] == ',') return Result::Unusual;
  if (next - textStart > longestText) return Result::Unreadable;
  number = read;
  text = lines.substr(textStart, next - textStart);
  if (next < size)
    next += lines[next] == '\r' && next + 1 < size && lines[next + 1] == '\n' ? 2 : 1;
  at = next;
  return Result::Record;
}

}  // namespace plain_lines

template <typename OnRecord>
FieldStream::Outcome FieldStream::readIntegersAndTexts(OnRecord&& onRecord) {
  while (true) {
    std::string_view lines;
    const Next next = nextLines(lines);
    if (next == Next::End) return Outcome::End;
    if (next == Next::PlainLines) {
      // Fields of their own, whose addresses nothing outside the loop takes,
      // so that they stay in registers across onRecord.
      std::int16_t number = 0;
      std::string_view text;
      std::size_t at = 0;
      plain_lines::Result read;
      while ((read = plain_lines::readRecord(lines, at, number, text, longestText_)) ==
             plain_lines::Result::Record)
        onRecord(number, text);
      // Still within the lines held, which stay known.
      start_ += at;
      if (read == plain_lines::Result::Unreadable) return Outcome::Unreadable;
      if (read == plain_lines::Result::End) {
        if (!readPastLines()) return Outcome::End;
        continue;
      }
    }
    std::int16_t number = 0;
    std::string_view text;
    if (const std::optional<Outcome> ended = readFields(number, text)) return *ended;
    onRecord(number, text);
  }
}

}  // namespace pelorin
