#include "runtime/RuntimeError.h"

#include <cstdio>

#include "runtime/Utf8.h"

namespace pelorin {

namespace {

void escapeInto(std::string& text, unsigned code, const char* form) {
  char escape[12];
  std::snprintf(escape, sizeof escape, form, code);
  text += escape;
}

// A name's bytes as a report can show them: UTF-8 as it stands, and any other
// byte (of a name made under another encoding, such as Latin-1's "caf\xe9")
// and any control character as \xNN, so that the report stays one line of
// text and still tells the name apart.
std::string shownBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const std::size_t start = at;
    if (byte >= 0x20 && byte != 0x7F && utf8::nextCharacter(bytes, at)) {
      text.append(bytes.substr(start, at - start));
    } else {
      escapeInto(text, byte, "\\x%02x");
      at = start + 1;
    }
  }
  return text;
}

std::string shownName(const std::filesystem::path& file) {
#ifdef _WIN32
  // Windows names are UTF-16, where only a lone surrogate has no UTF-8.
  std::string text;
  const std::wstring name = std::filesystem::path(file).make_preferred().native();
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto unit = static_cast<unsigned>(name[at]);
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < name.size() &&
                      name[at + 1] >= 0xDC00 && name[at + 1] <= 0xDFFF;
    if (unit >= 0xD800 && unit <= 0xDFFF && !pair) {
      escapeInto(text, unit, "\\u%04x");
      continue;
    }
    const std::u8string character = std::filesystem::path(name.substr(at, pair ? 2 : 1)).u8string();
    text.append(character.begin(), character.end());
    if (pair) ++at;
  }
  return shownBytes(text);
#else
  return shownBytes(file.native());
#endif
}

std::string report(const std::filesystem::path& file, int line, const std::string& cause) {
  std::string text = shownName(file);
  // Appended piece by piece: gcc 12 at -O3 takes ":" + std::to_string(line)
  // for an overlapping copy (-Wrestrict).
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += cause;
  return text;
}

}  // namespace

std::string reportedName(const std::filesystem::path& file) { return shownName(file); }

RuntimeError::RuntimeError(const std::filesystem::path& file, int line, const std::string& cause)
    : std::runtime_error(report(file, line, cause)), file_(file), line_(line), cause_(cause) {}

RuntimeError::RuntimeError(const std::filesystem::path& file, const std::string& cause)
    : RuntimeError(file, 0, cause) {}

}  // namespace pelorin
