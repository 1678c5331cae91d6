/*
 * Keeps text as one 16-bit code per Shift_JIS character, so that positions and lengths count
 * characters, not bytes. UTF-8 passes through the byte form both ways: fromUtf8 ends in fromBytes,
 * and toUtf8 starts from toBytes.
 */
#include "shell/runtime/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pelorin {

namespace {

// The gap between the two ranges leaves out the half-width katakana, 0xA1 to 0xDF, which are
// single bytes.
bool isLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

Text Text::fromBytes(std::string_view bytes) {
  Text text;
  text.chars_.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A lead byte takes the next byte with it, whatever that is: 0x83 0x56 becomes 0x8356. At the
    // very end it has no partner and stays a code of its own.
    if (isLeadByte(byte) && i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[++i]);
      text.chars_.push_back(static_cast<char16_t>(byte << 8 | trail));
    } else {
      text.chars_.push_back(static_cast<char16_t>(byte));
    }
  }
  return text;
}

Text Text::fromUtf8(std::string_view utf8) {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes =
      encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  return fromBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

Text Text::repeat(int count, CharCode code) {
  Text text;
  if (count > 0) text.chars_.assign(static_cast<size_t>(count), static_cast<char16_t>(code));
  return text;
}

std::string Text::toBytes() const {
  std::string bytes;
  bytes.reserve(chars_.size() * 2);
  for (const char16_t c : chars_) {
    if (c > 0xFF) bytes.push_back(static_cast<char>(c >> 8));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

std::string Text::toUtf8() const {
  const std::string bytes = toBytes();
  QStringDecoder decoder("Shift_JIS");
  const QString unicode =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return unicode.toStdString();
}

// Positions start at 1, and a smaller start counts as 1. A negative length takes the rest; a start
// past the end gives an empty text. On five characters, mid(2, 3) gives the second to the fourth.
Text Text::mid(int start, int length) const {
  Text text;
  if (start < 1) start = 1;
  const auto from = static_cast<size_t>(start - 1);
  if (from >= chars_.size()) return text;
  text.chars_ = length < 0 ? chars_.substr(from) : chars_.substr(from, static_cast<size_t>(length));
  return text;
}

int Text::find(CharCode code) const {
  const auto at = chars_.find(static_cast<char16_t>(code));
  // 0 means not found, as the first character is at 1.
  return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

Text operator""_t(const char* ascii, size_t length) {
  return Text::fromBytes(std::string_view(ascii, length));
}

}  // namespace pelorin
