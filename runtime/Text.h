#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A character's code in code page 932 as a signed 16-bit number: 0..255 for a
// single byte, the two-byte value (negative) for a double-byte character.
using CharCode = std::int16_t;

// A code page 932 text in which a double-byte character is one character, so
// lengths, positions and ticker cells all count characters, not bytes.
class Text {
 public:
  Text() = default;

  // Splits code page 932 bytes into characters. A lead byte at the very end,
  // without its second byte, stays one character of its own.
  static Text fromBytes(std::string_view bytes);
  // For texts of the program's own: converted with the system's Shift_JIS
  // converter; a character it cannot encode becomes "?".
  static Text fromUtf8(std::string_view utf8);
  // A character of an author's UTF-8 text that code page 932 cannot hold.
  struct Unheld {
    int position;      // 1-based, among the converted text's characters
    std::string utf8;  // the character; U+FFFD for bytes that are no UTF-8
  };
  // For texts of an author's: converted as above, but each character that
  // code page 932 cannot hold becomes `substitute` and is told in `unheld`.
  static Text fromUtf8(std::string_view utf8, CharCode substitute, std::vector<Unheld>& unheld);
  static Text repeat(int count, CharCode code);
  static Text blanks(int count) { return repeat(count, ' '); }
  static Text character(CharCode code) { return repeat(1, code); }

  std::string toBytes() const;
  std::string toUtf8() const;

  int length() const { return static_cast<int>(chars_.size()); }
  bool empty() const { return chars_.empty(); }
  // Zero-based access, for loops over the characters.
  CharCode code(int index) const {
    return static_cast<CharCode>(chars_[static_cast<size_t>(index)]);
  }
  // The code of the first character; 0 for an empty text.
  CharCode firstCode() const { return empty() ? 0 : code(0); }

  // One-based start; a negative length means "to the end"; cut at the end.
  Text mid(int start, int length = -1) const;
  Text left(int count) const { return mid(1, count); }
  // One-based position of the first character with this code, or 0.
  int find(CharCode code) const;

  Text& operator+=(const Text& other) {
    chars_ += other.chars_;
    return *this;
  }
  friend Text operator+(Text a, const Text& b) { return a += b; }
  friend bool operator==(const Text&, const Text&) = default;
  // Character by character on the signed character codes, a prefix first.
  friend std::strong_ordering operator<=>(const Text& a, const Text& b);

 private:
  // Each element holds a code's 16 bits.
  std::u16string chars_;
};

// Whether the bytes are UTF-8 by its rules: no stray or missing
// continuation byte, no overlong form, no surrogate, nothing above U+10FFFF.
bool isWellFormedUtf8(std::string_view bytes);

// Ascii literals of the program's own, each byte one character.
Text operator""_t(const char* ascii, size_t length);

}  // namespace pelorin
