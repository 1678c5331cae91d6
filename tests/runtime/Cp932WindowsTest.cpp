// The code page 932 tables, which every build converts with, against Windows'
// own converter, which the Windows build once used: every code both ways.
// They agree on every Japanese character and part only where the README says
// (What differs on Windows); a change on either side shows here.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "runtime/Cp932.h"

namespace pelorin {
namespace {

constexpr UINT kCodePage = 932;

// Windows' Unicode for the bytes, or nothing when it refuses them.
std::optional<std::u16string> windowsDecoded(const std::string& bytes) {
  const int size = static_cast<int>(bytes.size());
  const int units =
      MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), units);
  return std::u16string(wide.begin(), wide.end());
}

// Windows' bytes for a character, with no look-alike put for one it has no
// code for, or nothing.
std::optional<std::string> windowsEncoded(char16_t unit) {
  const auto wide = static_cast<wchar_t>(unit);
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                         sizeof bytes, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  return std::string(bytes, static_cast<size_t>(length));
}

std::u16string utf16Of(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
  return std::u16string(wide.begin(), wide.end());
}

std::string utf8Of(char16_t unit) {
  const auto wide = static_cast<wchar_t>(unit);
  char bytes[8];
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, &wide, 1, bytes, sizeof bytes, nullptr, nullptr);
  return std::string(bytes, static_cast<size_t>(length));
}

std::u16string ours(const std::string& bytes) { return utf16Of(cp932::toUtf8(bytes)); }

// Each byte and each pair after a lead byte: where Windows decodes, the tables
// give its character, but for four control bytes; where Windows refuses, they
// give ICU's substitutes, U+001A for a byte and U+FFFD for a pair, or U+001A
// and the second byte's own character when that byte cannot follow a lead
// byte.
TEST(Cp932AgainstWindows, BytesDecodeAsWindowsBut) {
  std::map<int, std::pair<std::optional<std::u16string>, std::u16string>> singles;
  int pairsDecoded = 0;
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    if (!cp932::isLeadByte(static_cast<unsigned char>(first))) {
      const auto windows = windowsDecoded(one);
      if (windows != ours(one)) singles[first] = {windows, ours(one)};
      continue;
    }
    for (int second = 0; second < 256; ++second) {
      const std::string pair = one + static_cast<char>(second);
      SCOPED_TRACE(testing::Message() << std::hex << first << " " << second);
      const auto windows = windowsDecoded(pair);
      if (windows) {
        ++pairsDecoded;
        ASSERT_EQ(ours(pair), *windows);
      } else if (ours(pair) != u"\uFFFD") {
        ASSERT_EQ(ours(pair), u"\x1A" + ours(std::string(1, static_cast<char>(second))));
      }
    }
  }
  const std::u16string sub = u"\x1A";
  const std::map<int, std::pair<std::optional<std::u16string>, std::u16string>> parting = {
      // ICU turns three control codes round, as IBM's code pages do.
      {0x1A, {u"\x1A", u"\x1C"}},
      {0x1C, {u"\x1C", u"\x7F"}},
      {0x7F, {u"\x7F", sub}},
      // ICU has no character for these bytes; Windows has one for 0x80 alone.
      {0x80, {u"\x80", sub}},
      {0xA0, {std::nullopt, sub}},
      {0xFD, {std::nullopt, sub}},
      {0xFE, {std::nullopt, sub}},
      {0xFF, {std::nullopt, sub}},
  };
  EXPECT_EQ(singles, parting);
  // The double-byte characters that Windows has, the NEC and IBM rows and
  // the user-defined area included.
  EXPECT_EQ(pairsDecoded, 9604);
}

// Every BMP character: the tables write Windows' code for every character
// Windows has one for, but for these.
TEST(Cp932AgainstWindows, CharactersEncodeAsWindowsBut) {
  std::map<char16_t, std::pair<std::optional<std::string>, std::optional<std::string>>> parting;
  for (char32_t code = 0; code < 0x10000; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const auto unit = static_cast<char16_t>(code);
    const auto windows = windowsEncoded(unit);
    const auto tables = cp932::fromUtf8(utf8Of(unit));
    if (windows != tables) parting[unit] = {windows, tables};
  }
  const std::map<char16_t, std::pair<std::optional<std::string>, std::optional<std::string>>>
      known = {
          // The three control codes, turned round as they decode.
          {u'\x1A', {"\x1A", "\x7F"}},
          {u'\x1C', {"\x1C", "\x1A"}},
          {u'\x7F', {"\x7F", "\x1C"}},
          {u'\x80', {"\x80", std::nullopt}},
          // ICU writes a private-use character for NEC's № as well.
          {u'\uF86F', {std::nullopt, "\x87\x82"}},
          // Wine writes the bytes it will not read back for four private-use
          // characters.
          {u'\uF8F0', {"\xA0", std::nullopt}},
          {u'\uF8F1', {"\xFD", std::nullopt}},
          {u'\uF8F2', {"\xFE", std::nullopt}},
          {u'\uF8F3', {"\xFF", std::nullopt}},
      };
  EXPECT_EQ(parting, known);
}

}  // namespace
}  // namespace pelorin
