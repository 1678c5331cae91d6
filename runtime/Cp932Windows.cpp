// Code page 932 through Windows' own converter, which Qt does not use: built
// without ICU, Qt on Windows has no Shift_JIS at all.
#include <windows.h>

#include "runtime/Cp932.h"

namespace pelorin::cp932 {

namespace {

constexpr UINT kCodePage = 932;

// Unicode for the bytes; nothing when one of them is not code page 932.
std::optional<std::wstring> decoded(std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int units =
      MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), units);
  return wide;
}

std::string utf8Of(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring wideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
  return wide;
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
  if (auto whole = decoded(bytes)) return utf8Of(*whole);
  // One character without a code makes Windows refuse the whole text; each
  // is converted alone then, so only that one becomes a substitute, as ICU
  // has it.
  std::wstring wide;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length =
        isLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    const auto one = decoded(bytes.substr(i, length));
    wide += one ? *one : std::wstring(1, length == 1 ? L'\x1A' : L'\xFFFD');
    i += length;
  }
  return utf8Of(wide);
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  const std::wstring wide = wideOf(utf8);
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  // No best fit: Windows would otherwise write a look-alike, a yen sign as
  // a backslash, where code page 932 has no such character.
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                         nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace pelorin::cp932
