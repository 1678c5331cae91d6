// The code page 932 splitter: any bytes split into characters and join back
// to exactly the same bytes. Where the system's converter decodes them
// without a substitute, it finds one Unicode character for each character
// the splitter made, and each character alone decodes to its own: a wrong
// lead byte range splits a character in two or joins two into one.
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/Text.h"

namespace {

int codePoints(std::string_view utf8) {
  int count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// U+FFFD, and U+001A that the converter puts for a single byte it cannot read.
bool holdsSubstitute(std::string_view utf8) {
  return utf8.find("\xEF\xBF\xBD") != std::string_view::npos ||
         utf8.find('\x1A') != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pelorin::Text text = pelorin::Text::fromBytes(bytes);
  if (text.toBytes() != bytes) std::abort();
  if (text.length() > static_cast<int>(size)) std::abort();
  const std::string utf8 = text.toUtf8();
  if (!holdsSubstitute(utf8)) {
    if (codePoints(utf8) != text.length()) std::abort();
    std::string joined;
    for (int i = 0; i < text.length() && i < 64; ++i) {
      const std::string one = pelorin::Text::character(text.code(i)).toUtf8();
      if (codePoints(one) != 1) std::abort();
      joined += one;
    }
    if (utf8.compare(0, joined.size(), joined) != 0) std::abort();
  }
  // UTF-8 back to code page 932: every character comes back or is told.
  std::vector<pelorin::Text::Unheld> unheld;
  const pelorin::Text back = pelorin::Text::fromUtf8(bytes, ' ', unheld);
  if (pelorin::isWellFormedUtf8(bytes) && back.length() != codePoints(bytes)) std::abort();
  for (const auto& one : unheld) {
    if (one.position < 1 || one.position > back.length() || back.code(one.position - 1) != ' ')
      std::abort();
  }
  (void)text.mid(2, 3);
  (void)text.find('/');
  return 0;
}
