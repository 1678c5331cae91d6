// The Linux converter's tables against ICU's Shift_JIS as Qt gives it, the
// converter they stand for: every code both ways, and whole texts, where the
// splitting of the bytes and of the UTF-8 counts too.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/Cp932.h"

namespace pelorin {
namespace {

std::string icuToUtf8(std::string_view bytes) {
  QStringDecoder decoder("Shift_JIS");
  const QString unicode =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return unicode.toStdString();
}

// ICU has no code for U+FEFF. Qt's reading of UTF-8 drops one that starts
// the text before ICU sees it, which would lose it untold where Text halves a
// run, so such a text is held to ICU's answer for the character itself.
std::optional<std::string> icuFromUtf8(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes =
      encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

std::string hex(const std::string& bytes) {
  return QByteArray::fromStdString(bytes).toHex(' ').toStdString();
}

std::string hex(const std::optional<std::string>& bytes) { return bytes ? hex(*bytes) : "no code"; }

std::string utf8Of(char32_t code) { return QString::fromUcs4(&code, 1).toStdString(); }

TEST(Cp932Tables, EveryByteAndPairDecodesAsIcu) {
  ASSERT_TRUE(QStringDecoder("Shift_JIS").isValid());
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(cp932::toUtf8(one), icuToUtf8(one)) << hex(one);
    if (!cp932::isLeadByte(static_cast<unsigned char>(first))) continue;
    for (int second = 0; second < 256; ++second) {
      const std::string pair = one + static_cast<char>(second);
      ASSERT_EQ(cp932::toUtf8(pair), icuToUtf8(pair)) << hex(pair);
    }
  }
}

TEST(Cp932Tables, EveryCharacterEncodesAsIcu) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string utf8 = utf8Of(code);
    const auto ours = cp932::fromUtf8(utf8);
    const auto icu = icuFromUtf8(utf8);
    ASSERT_EQ(ours, icu) << "U+" << std::hex << static_cast<unsigned>(code) << ": " << hex(ours)
                         << " against ICU's " << hex(icu);
  }
}

// What Qt makes of bytes that are no UTF-8 before ICU sees the text, and a
// byte order mark wherever it stands.
TEST(Cp932Tables, TextsThatAreNoPlainUtf8EncodeAsIcu) {
  const std::vector<std::string> texts = {
      "",
      std::string("a\0b", 3),
      "\xEF\xBB\xBF",               // a byte order mark alone
      "\xEF\xBB\xBFxyz",            // ... at the start
      "\xEF\xBB\xBF\xEF\xBB\xBFz",  // ... twice
      "a\xEF\xBB\xBF",              // ... further on
      "\xC1\x81",                   // an overlong 'A'
      "\xE0\x81\x81",               // ... in three bytes
      "\xED\xA0\x80",               // a surrogate
      "\xF4\x90\x80\x80",           // above U+10FFFF
      "\xE3\x81",                   // cut short
      "\x81",                       // a stray continuation byte
      "\xFF\xFE",                   // no UTF-8 at all
      "\xE3\x81\x82\xE3\x81",       // あ, then cut short
      "\xEF\xBF\xBD",               // U+FFFD itself
      "\xF0\x9F\x98\x80",           // a character beyond the BMP
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(cp932::fromUtf8(text), icuFromUtf8(text)) << hex(text);
  }
}

// Random texts of bytes that lean to the codes where converters part: lead
// bytes, a lead byte at the end, bytes without a character.
TEST(Cp932Tables, RandomTextsConvertAsIcu) {
  std::mt19937 random(932);
  const std::string leaning = "\x81\x85\x9f\xe0\xeb\xf0\xfc\xfd\x80\xa0\x7f\x1a\x40\xfc\x5c";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      bytes += random() % 2 ? leaning[random() % leaning.size()] : static_cast<char>(random());
    }
    ASSERT_EQ(cp932::toUtf8(bytes), icuToUtf8(bytes)) << hex(bytes);

    // The same texts as UTF-8, through ICU, then broken here and there.
    std::string utf8 = icuToUtf8(bytes);
    if (random() % 3 == 0 && !utf8.empty()) utf8.insert(random() % utf8.size(), "\xEF\xBB\xBF");
    if (random() % 3 == 0 && !utf8.empty()) utf8[random() % utf8.size()] ^= 0x40;
    if (random() % 4 == 0) utf8 += utf8Of(random() % 0x3000);
    ASSERT_EQ(cp932::fromUtf8(utf8), icuFromUtf8(utf8)) << hex(utf8);
  }
}

}  // namespace
}  // namespace pelorin
