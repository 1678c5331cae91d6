#include "runtime/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace pelorin {

namespace {

bool isLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// ICU puts its own double-byte substitute for a character that code page 932
// cannot hold; the program's texts want a plain "?" there.
QByteArray encodeEachCharacter(const QString& unicode) {
  QByteArray bytes;
  for (qsizetype i = 0; i < unicode.size();) {
    const qsizetype units = unicode[i].isHighSurrogate() && i + 1 < unicode.size() ? 2 : 1;
    // A fresh encoder each time: resetState() keeps the error flag.
    QStringEncoder encoder("Shift_JIS");
    const QByteArray one = encoder.encode(QStringView(unicode).mid(i, units));
    bytes += encoder.hasError() ? QByteArray("?") : one;
    i += units;
  }
  return bytes;
}

}  // namespace

Text Text::fromBytes(std::string_view bytes) {
  Text text;
  text.chars_.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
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
  const QString unicode = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QStringEncoder encoder("Shift_JIS");
  QByteArray bytes = encoder.encode(unicode);
  if (encoder.hasError()) bytes = encodeEachCharacter(unicode);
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
  QString unicode =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The decoder keeps a lead byte without its second byte back, waiting for
  // more; it is a character of its own and should show as one.
  if (!empty() && chars_.back() <= 0xFF && isLeadByte(static_cast<unsigned char>(chars_.back())))
    unicode += QChar(QChar::ReplacementCharacter);
  return unicode.toStdString();
}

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
  return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

std::strong_ordering operator<=>(const Text& a, const Text& b) {
  const int common = std::min(a.length(), b.length());
  for (int i = 0; i < common; ++i) {
    if (const auto order = a.code(i) <=> b.code(i); order != 0) return order;
  }
  return a.length() <=> b.length();
}

Text operator""_t(const char* ascii, size_t length) {
  return Text::fromBytes(std::string_view(ascii, length));
}

}  // namespace pelorin
