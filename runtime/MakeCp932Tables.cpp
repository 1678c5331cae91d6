// Writes runtime/Cp932Tables.h, the tables behind Text's code page 932, from
// ICU's Shift_JIS converter, asked through ICU's own C interface for every
// byte, every pair after a lead byte and every BMP character. The tables are
// committed, so every build (Linux, Windows, a browser) converts byte for byte
// alike without ICU; the test runtime.cp932_tables_current holds them to the
// ICU of the machine.
//
//   pelorin_make_cp932_tables runtime/Cp932Tables.h           rewrites the file
//   pelorin_make_cp932_tables --check runtime/Cp932Tables.h   fails if it differs
//
// The tables hold what ICU gives only in the shapes below; anything else from
// ICU (a new version, another converter behind the name) stops the tool with
// the code at fault rather than being converted differently.
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Cp932.h"

namespace {

using pelorin::cp932::isLeadByte;

constexpr char kConverterName[] = "Shift_JIS";

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "pelorin_make_cp932_tables: %s\n", why.c_str());
  std::exit(1);
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string hexBytes(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes) {
    text += (text.empty() ? "" : " ") + hex(static_cast<unsigned char>(byte), 2);
  }
  return text;
}

std::string units(const std::u16string& text) {
  std::string list;
  for (const char16_t c : text) list += " U+" + hex(c, 4);
  return text.empty() ? " nothing" : list;
}

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// One converter, reset before each code: nothing it holds back from one code
// (a lead byte waiting for its second byte) reaches the next. Bytes are never
// flushed, as a text read in pieces is not, so a lead byte at the end gives
// nothing; bytes without a character take ICU's substitutes. A character
// without a code stops the conversion.
class Converter {
 public:
  Converter() {
    UErrorCode error = U_ZERO_ERROR;
    converter_ = ucnv_open(kConverterName, &error);
    if (U_FAILURE(error))
      fail(std::string("ICU has no ") + kConverterName + ": " + u_errorName(error));
    ucnv_setFromUCallBack(converter_, noCode, &unmapped_, nullptr, nullptr, &error);
    if (U_FAILURE(error)) fail(std::string("cannot set ICU's callback: ") + u_errorName(error));
  }
  ~Converter() { ucnv_close(converter_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::u16string decoded(const std::string& bytes) {
    ucnv_reset(converter_);
    char16_t buffer[16];
    UChar* target = reinterpret_cast<UChar*>(buffer);
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter_, &target, target + std::size(buffer), &source,
                   bytes.data() + bytes.size(), nullptr, false, &error);
    if (U_FAILURE(error)) fail("bytes " + hexBytes(bytes) + ": " + u_errorName(error));
    return std::u16string(buffer, reinterpret_cast<char16_t*>(target));
  }

  // The bytes of a character, or false when it has no code.
  bool encoded(char16_t unit, std::string& bytes) {
    ucnv_reset(converter_);
    const UChar text[1] = {unit};
    char buffer[16];
    char* target = buffer;
    const UChar* source = text;
    UErrorCode error = U_ZERO_ERROR;
    unmapped_ = false;
    ucnv_fromUnicode(converter_, &target, buffer + sizeof buffer, &source, text + 1, nullptr, true,
                     &error);
    if (unmapped_) return false;
    if (U_FAILURE(error)) fail("U+" + hex(unit, 4) + ": " + u_errorName(error));
    bytes.assign(buffer, target);
    return true;
  }

 private:
  // Stops at a character without a code, and says so: ICU's own stopping
  // callback would pass over the ones that Unicode calls ignorable (a soft
  // hyphen, a byte order mark) as if they had been written.
  static void noCode(const void* context, UConverterFromUnicodeArgs* /*args*/,
                     const UChar* /*units*/, int32_t /*length*/, UChar32 /*character*/,
                     UConverterCallbackReason reason, UErrorCode* /*error*/) {
    if (reason <= UCNV_IRREGULAR) *static_cast<bool*>(const_cast<void*>(context)) = true;
  }

  UConverter* converter_ = nullptr;
  bool unmapped_ = false;
};

// The table's marks lie among the surrogates, which no single character is.
constexpr char16_t kNothing = 0xD800;
constexpr char16_t kSplit = 0xD801;
// ICU's substitute for a lead byte whose second byte cannot follow it.
constexpr char16_t kLeadSubstitute = 0x001A;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;
constexpr int kTrails = kLastTrail - kFirstTrail + 1;

std::vector<int> leadBytes() {
  std::vector<int> leads;
  for (int byte = 0; byte < 256; ++byte) {
    if (isLeadByte(static_cast<unsigned char>(byte))) leads.push_back(byte);
  }
  return leads;
}

struct Tables {
  char16_t single[256];
  std::vector<std::vector<char16_t>> rows;  // the distinct rows of pairs
  std::vector<int> rowOfLead;
  std::vector<unsigned> byUnicode;                      // codes, by the character they decode to
  std::vector<std::pair<unsigned, unsigned>> otherway;  // character, code: not the code's own
  int encodable = 0;
};

char16_t decodedCode(const Tables& tables, const std::vector<int>& leads, unsigned code) {
  if (code < 0x100) return tables.single[code];
  const auto lead = std::find(leads.begin(), leads.end(), static_cast<int>(code >> 8));
  const auto& row = tables.rows[static_cast<size_t>(tables.rowOfLead[lead - leads.begin()])];
  const int trail = static_cast<int>(code & 0xFF);
  return trail < kFirstTrail || trail > kLastTrail ? kSplit : row[trail - kFirstTrail];
}

void readSingles(Converter& icu, Tables& tables) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::u16string text = icu.decoded(std::string(1, static_cast<char>(byte)));
    const bool lead = isLeadByte(static_cast<unsigned char>(byte));
    if (lead && text.empty()) {
      tables.single[byte] = kNothing;
    } else if (!lead && text.size() == 1 && !isSurrogate(text[0])) {
      tables.single[byte] = text[0];
    } else {
      fail("byte " + hex(byte, 2) + (lead ? " (a lead byte)" : "") + " decodes to" + units(text));
    }
  }
}

void readPairs(Converter& icu, Tables& tables, const std::vector<int>& leads) {
  std::map<std::vector<char16_t>, int> rowIndex;
  for (const int lead : leads) {
    std::vector<char16_t> row;
    for (int trail = 0; trail < 256; ++trail) {
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text = icu.decoded(bytes);
      const bool inRow = trail >= kFirstTrail && trail <= kLastTrail;
      char16_t value = 0;
      if (text.size() == 1 && !isSurrogate(text[0]) && inRow) {
        value = text[0];
      } else if (text.size() == 2 && text[0] == kLeadSubstitute &&
                 text[1] == tables.single[trail] && tables.single[trail] != kNothing) {
        value = kSplit;
      } else {
        fail("pair " + hexBytes(bytes) + " decodes to" + units(text));
      }
      if (inRow) row.push_back(value);
    }
    const auto [at, added] = rowIndex.emplace(row, static_cast<int>(tables.rows.size()));
    if (added) tables.rows.push_back(row);
    tables.rowOfLead.push_back(at->second);
  }
}

void readCharacters(Converter& icu, Tables& tables, const std::vector<int>& leads) {
  std::string bytes;
  for (unsigned unicode = 0; unicode < 0x10000; ++unicode) {
    if (isSurrogate(static_cast<char16_t>(unicode))) continue;
    if (!icu.encoded(static_cast<char16_t>(unicode), bytes)) continue;
    const auto first = static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]);
    const bool oneCode =
        (bytes.size() == 1 && !isLeadByte(first)) || (bytes.size() == 2 && isLeadByte(first));
    if (!oneCode) fail("U+" + hex(unicode, 4) + " encodes to " + hexBytes(bytes));
    unsigned code = 0;
    for (const char byte : bytes) code = code << 8 | static_cast<unsigned char>(byte);
    ++tables.encodable;
    if (decodedCode(tables, leads, code) == unicode) {
      tables.byUnicode.push_back(code);
    } else {
      tables.otherway.emplace_back(unicode, code);
    }
  }
  // The program takes a text that is no UTF-8 as one that has no code, which
  // holds while the substitute character has none either.
  if (icu.encoded(0xFFFD, bytes)) fail("U+FFFD has a code: " + hexBytes(bytes));
}

std::string lines(const std::vector<std::string>& items, int perLine) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    text += (i % static_cast<size_t>(perLine) == 0 ? "\n    " : " ") + items[i] + ",";
  }
  return text + "\n";
}

std::string write(const Tables& tables) {
  std::vector<std::string> single;
  single.reserve(256);
  for (const char16_t unit : tables.single) single.push_back("0x" + hex(unit, 4));
  std::vector<std::string> rowOfLead;
  rowOfLead.reserve(tables.rowOfLead.size());
  for (const int row : tables.rowOfLead) rowOfLead.push_back(std::to_string(row));
  std::string rows;
  for (const auto& row : tables.rows) {
    std::vector<std::string> items;
    items.reserve(row.size());
    for (const char16_t unit : row) items.push_back("0x" + hex(unit, 4));
    rows += "    {" + lines(items, 12) + "    },\n";
  }
  std::vector<std::string> byUnicode;
  byUnicode.reserve(tables.byUnicode.size());
  for (const unsigned code : tables.byUnicode) byUnicode.push_back("0x" + hex(code, 4));
  std::vector<std::string> otherway;
  otherway.reserve(tables.otherway.size());
  for (const auto& [unicode, code] : tables.otherway) {
    otherway.push_back("{0x" + hex(unicode, 4) + ", 0x" + hex(code, 4) + "}");
  }
  const auto size = [](size_t count) { return std::to_string(count); };
  std::string text =
      "// Written by runtime/MakeCp932Tables.cpp from ICU's Shift_JIS, for\n"
      "// runtime/Cp932Tables.cpp alone; the test runtime.cp932_tables_current holds\n"
      "// it to the ICU in use. Not to be edited by hand.\n"
      "// clang-format off\n"
      "#pragma once\n\n"
      "#include <cstdint>\n\n"
      "namespace pelorin::cp932::tables {\n\n"
      "// Marks among the surrogates: a lead byte alone gives nothing; a lead byte\n"
      "// whose second byte cannot follow it gives kLeadSubstitute, and the second\n"
      "// byte is then a character of its own.\n"
      "inline constexpr char16_t kNothing = 0x" +
      hex(kNothing, 4) + ";\ninline constexpr char16_t kSplit = 0x" + hex(kSplit, 4) +
      ";\ninline constexpr char16_t kLeadSubstitute = 0x" + hex(kLeadSubstitute, 4) +
      ";\n\n"
      "// Each byte alone.\n"
      "inline constexpr char16_t kSingle[256] = {" +
      lines(single, 8) +
      "};\n\n"
      "// The pairs whose second byte lies in [kFirstTrail, kLastTrail], one row\n"
      "// for each lead byte in order, and rows alike shared; outside, kSplit.\n"
      "inline constexpr int kFirstTrail = 0x" +
      hex(kFirstTrail, 2) + ";\ninline constexpr int kLastTrail = 0x" + hex(kLastTrail, 2) +
      ";\ninline constexpr std::uint8_t kRowOfLead[" + size(rowOfLead.size()) + "] = {" +
      lines(rowOfLead, 20) + "};\ninline constexpr char16_t kRows[" + size(tables.rows.size()) +
      "][" + size(kTrails) + "] = {\n" + rows +
      "};\n\n"
      "// The code of each character that has one, in the order of the characters:\n"
      "// the character is the one the code decodes to.\n"
      "inline constexpr std::uint16_t kByUnicode[" +
      size(byUnicode.size()) + "] = {" + lines(byUnicode, 12) +
      "};\n\n"
      "// The characters whose code decodes to another character, in order.\n"
      "struct Otherway {\n  char16_t unicode;\n  std::uint16_t code;\n};\n"
      "inline constexpr Otherway kOtherway[" +
      size(std::max<size_t>(otherway.size(), 1)) + "] = {" +
      (otherway.empty() ? std::string("{0xFFFF, 0}") : lines(otherway, 4)) +
      "};\ninline constexpr int kOtherwayCount = " + size(otherway.size()) +
      ";\n\n}  // namespace pelorin::cp932::tables\n";
  return text;
}

bool readFile(const std::string& name, std::string& text) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The line where two texts first part, counted from 1.
int firstDifferingLine(const std::string& a, const std::string& b) {
  const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return 1 + static_cast<int>(std::count(a.begin(), at, '\n'));
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) fail("usage: pelorin_make_cp932_tables [--check] FILE.h");
  const std::string file = argv[argc - 1];
  Converter icu;
  const std::vector<int> leads = leadBytes();
  Tables tables{};
  readSingles(icu, tables);
  readPairs(icu, tables, leads);
  readCharacters(icu, tables, leads);
  const std::string text = write(tables);

  std::string old;
  const bool exists = readFile(file, old);
  if (check) {
    if (exists && old == text) return 0;
    std::fprintf(
        stderr,
        "%s: %s the tables of ICU %s (first at line %d); if ICU is right, rewrite it with\n"
        "  pelorin_make_cp932_tables %s\n",
        file.c_str(), exists ? "differs from" : "cannot be read for", U_ICU_VERSION,
        exists ? firstDifferingLine(old, text) : 0, file.c_str());
    return 1;
  }
  // Written only when it changes, so that a new run rebuilds nothing else.
  if (exists && old == text) return 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) fail(file + ": cannot write it");
  std::printf("%s: %d rows of pairs, %zu characters by code, %zu the other way (%d with a code)\n",
              file.c_str(), static_cast<int>(tables.rows.size()), tables.byUnicode.size(),
              tables.otherway.size(), tables.encodable);
  return 0;
}
