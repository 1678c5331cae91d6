// The committed tables against ICU's Shift_JIS, the converter they stand for,
// asked through ICU's C interface as the tables' tool asks it: every code both
// ways, and whole texts, where the splitting of the bytes and of the UTF-8
// counts too.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/Cp932.h"

namespace pelorin {
namespace {

// A character without a code stops the conversion and is told; ICU's own
// stopping callback would skip the ones Unicode calls ignorable.
void noCode(const void* context, UConverterFromUnicodeArgs* /*args*/, const UChar* /*units*/,
            int32_t /*length*/, UChar32 /*character*/, UConverterCallbackReason reason,
            UErrorCode* /*error*/) {
  if (reason <= UCNV_IRREGULAR) *static_cast<bool*>(const_cast<void*>(context)) = true;
}

class Icu {
 public:
  Icu() {
    UErrorCode error = U_ZERO_ERROR;
    converter_.reset(ucnv_open("Shift_JIS", &error));
    if (U_FAILURE(error)) converter_.reset();
    if (converter_)
      ucnv_setFromUCallBack(converter_.get(), noCode, &unmapped_, nullptr, nullptr, &error);
  }
  bool valid() const { return converter_ != nullptr; }

  // A text read whole, but never flushed: a lead byte at the end waits for
  // the next piece, as it does for a program that reads a file in pieces.
  std::string toUtf8(std::string_view bytes) {
    ucnv_reset(converter_.get());
    std::u16string wide(bytes.size() * 2 + 4, u'\0');
    UChar* target = reinterpret_cast<UChar*>(wide.data());
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter_.get(), &target, target + wide.size(), &source,
                   bytes.data() + bytes.size(), nullptr, false, &error);
    if (U_FAILURE(error)) return "ICU failed: " + std::string(u_errorName(error));
    wide.resize(static_cast<size_t>(reinterpret_cast<char16_t*>(target) - wide.data()));
    std::string utf8(wide.size() * 3, '\0');
    int32_t length = 0;
    error = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length,
                reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                &error);
    utf8.resize(static_cast<size_t>(length));
    return utf8;
  }

  // The bytes, or nothing when the text is no UTF-8 or holds a character
  // without a code.
  std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::u16string wide(utf8.size() + 1, u'\0');
    int32_t units = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &units,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &error);
    if (U_FAILURE(error)) return std::nullopt;
    ucnv_reset(converter_.get());
    unmapped_ = false;
    std::string bytes(static_cast<size_t>(units) * 2 + 4, '\0');
    char* target = bytes.data();
    const UChar* source = reinterpret_cast<const UChar*>(wide.data());
    ucnv_fromUnicode(converter_.get(), &target, bytes.data() + bytes.size(), &source,
                     source + units, nullptr, true, &error);
    if (unmapped_ || U_FAILURE(error)) return std::nullopt;
    bytes.resize(static_cast<size_t>(target - bytes.data()));
    return bytes;
  }

 private:
  struct Close {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
  };
  std::unique_ptr<UConverter, Close> converter_;
  bool unmapped_ = false;
};

Icu& icu() {
  static Icu converter;
  return converter;
}

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const char byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[static_cast<unsigned char>(byte) >> 4];
    text += digits[static_cast<unsigned char>(byte) & 0xF];
  }
  return text;
}

std::string hex(const std::optional<std::string>& bytes) { return bytes ? hex(*bytes) : "no code"; }

std::string utf8Of(char32_t code) {
  std::string utf8;
  if (code < 0x80) {
    utf8 += static_cast<char>(code);
  } else if (code < 0x800) {
    utf8 += static_cast<char>(0xC0 | code >> 6);
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    utf8 += static_cast<char>(0xE0 | code >> 12);
    utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | code >> 18);
    utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
  return utf8;
}

TEST(Cp932Tables, EveryByteAndPairDecodesAsIcu) {
  ASSERT_TRUE(icu().valid());
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(cp932::toUtf8(one), icu().toUtf8(one)) << hex(one);
    if (!cp932::isLeadByte(static_cast<unsigned char>(first))) continue;
    for (int second = 0; second < 256; ++second) {
      const std::string pair = one + static_cast<char>(second);
      ASSERT_EQ(cp932::toUtf8(pair), icu().toUtf8(pair)) << hex(pair);
    }
  }
}

TEST(Cp932Tables, EveryCharacterEncodesAsIcu) {
  ASSERT_TRUE(icu().valid());
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string utf8 = utf8Of(code);
    const auto ours = cp932::fromUtf8(utf8);
    const auto theirs = icu().fromUtf8(utf8);
    ASSERT_EQ(ours, theirs) << "U+" << std::hex << static_cast<unsigned>(code) << ": " << hex(ours)
                            << " against ICU's " << hex(theirs);
  }
}

// Bytes that are no UTF-8, and a byte order mark wherever it stands, which
// ICU has no code for.
TEST(Cp932Tables, TextsThatAreNoPlainUtf8EncodeAsIcu) {
  const std::vector<std::string> texts = {
      "",
      std::string("a\0b", 3),
      "\xEF\xBB\xBF",               // a byte order mark alone
      "\xEF\xBB\xBFxyz",            // ... at the start
      "\xEF\xBB\xBF\xEF\xBB\xBFz",  // ... twice
      "a\xEF\xBB\xBF",              // ... further on
      "\xC2\xAD",                   // a soft hyphen, which ICU's own callbacks skip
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
    EXPECT_EQ(cp932::fromUtf8(text), icu().fromUtf8(text)) << hex(text);
  }
  EXPECT_EQ(cp932::fromUtf8("\xEF\xBB\xBFxyz"), std::nullopt);
  EXPECT_EQ(cp932::fromUtf8("\xC2\xAD"), std::nullopt);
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
    ASSERT_EQ(cp932::toUtf8(bytes), icu().toUtf8(bytes)) << hex(bytes);

    // The same texts as UTF-8, through ICU, then broken here and there.
    std::string utf8 = icu().toUtf8(bytes);
    if (random() % 3 == 0 && !utf8.empty()) utf8.insert(random() % utf8.size(), "\xEF\xBB\xBF");
    if (random() % 3 == 0 && !utf8.empty()) utf8[random() % utf8.size()] ^= 0x40;
    if (random() % 4 == 0) utf8 += utf8Of(random() % 0x3000);
    ASSERT_EQ(cp932::fromUtf8(utf8), icu().fromUtf8(utf8)) << hex(utf8);
  }
}

}  // namespace
}  // namespace pelorin
