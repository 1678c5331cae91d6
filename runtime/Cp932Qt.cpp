// Code page 932 through Qt's Shift_JIS converter, which is ICU's.
#include <QStringDecoder>
#include <QStringEncoder>

#include "runtime/Cp932.h"

namespace pelorin::cp932 {

std::string toUtf8(std::string_view bytes) {
  QStringDecoder decoder("Shift_JIS");
  const QString unicode =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return unicode.toStdString();
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes =
      encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  // ICU puts a substitute of its own for a character code page 932 lacks.
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

}  // namespace pelorin::cp932
