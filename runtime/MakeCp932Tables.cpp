// Writes the tables of runtime/Cp932Tables.cpp from ICU's Shift_JIS, asked
// through Qt for every byte, every pair after a lead byte and every BMP
// character, so that the program converts exactly as ICU does without
// loading ICU's converter and its data.
//
//   pelorin_make_cp932_tables OUT/runtime/Cp932Tables.h
//
// The tables hold what ICU gives only in the shapes below; anything else from
// ICU (a new version, another converter behind the name) stops the build with
// the code at fault rather than being converted differently.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runtime/Cp932.h"

namespace {

using pelorin::cp932::isLeadByte;

// A converter is asked afresh for each code, as the program asks it afresh
// for each text, so nothing it holds back from one code reaches the next.
QString decoded(const QByteArray& bytes) {
  QStringDecoder decoder("Shift_JIS");
  return decoder.decode(bytes);
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "pelorin_make_cp932_tables: %s\n", why.c_str());
  std::exit(1);
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string units(const QString& text) {
  std::string list;
  for (const QChar c : text) list += " U+" + hex(c.unicode(), 4);
  return text.isEmpty() ? " nothing" : list;
}

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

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

void readSingles(Tables& tables) {
  for (int byte = 0; byte < 256; ++byte) {
    const QString text = decoded(QByteArray(1, static_cast<char>(byte)));
    const bool lead = isLeadByte(static_cast<unsigned char>(byte));
    if (lead && text.isEmpty()) {
      tables.single[byte] = kNothing;
    } else if (!lead && text.size() == 1 && !isSurrogate(text[0].unicode())) {
      tables.single[byte] = text[0].unicode();
    } else {
      fail("byte " + hex(byte, 2) + (lead ? " (a lead byte)" : "") + " decodes to" + units(text));
    }
  }
}

void readPairs(Tables& tables, const std::vector<int>& leads) {
  std::map<std::vector<char16_t>, int> rowIndex;
  for (const int lead : leads) {
    std::vector<char16_t> row;
    for (int trail = 0; trail < 256; ++trail) {
      QByteArray bytes;
      bytes.append(static_cast<char>(lead)).append(static_cast<char>(trail));
      const QString text = decoded(bytes);
      const bool inRow = trail >= kFirstTrail && trail <= kLastTrail;
      char16_t value = 0;
      if (text.size() == 1 && !isSurrogate(text[0].unicode()) && inRow) {
        value = text[0].unicode();
      } else if (text.size() == 2 && text[0].unicode() == kLeadSubstitute &&
                 text[1].unicode() == tables.single[trail] && tables.single[trail] != kNothing) {
        value = kSplit;
      } else {
        fail("pair " + hex(lead, 2) + " " + hex(trail, 2) + " decodes to" + units(text));
      }
      if (inRow) row.push_back(value);
    }
    const auto [at, added] = rowIndex.emplace(row, static_cast<int>(tables.rows.size()));
    if (added) tables.rows.push_back(row);
    tables.rowOfLead.push_back(at->second);
  }
}

void readCharacters(Tables& tables, const std::vector<int>& leads) {
  for (unsigned unicode = 0; unicode < 0x10000; ++unicode) {
    if (isSurrogate(static_cast<char16_t>(unicode))) continue;
    QStringEncoder encoder("Shift_JIS");
    const QByteArray bytes = encoder.encode(QString(QChar(static_cast<char16_t>(unicode))));
    if (encoder.hasError()) continue;
    const auto first = static_cast<unsigned char>(bytes.size() > 0 ? bytes[0] : 0);
    const bool oneCode =
        (bytes.size() == 1 && !isLeadByte(first)) || (bytes.size() == 2 && isLeadByte(first));
    if (!oneCode) fail("U+" + hex(unicode, 4) + " encodes to " + bytes.toHex(' ').toStdString());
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
  // holds while ICU has none for the character Qt puts for its bytes.
  QStringEncoder encoder("Shift_JIS");
  const QByteArray substitute = encoder.encode(QString(QChar(0xFFFD)));
  if (!encoder.hasError()) fail("U+FFFD has a code: " + substitute.toHex(' ').toStdString());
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
      "// Written by runtime/MakeCp932Tables.cpp at build time from ICU's Shift_JIS\n"
      "// as Qt gives it, for runtime/Cp932Tables.cpp alone.\n"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: pelorin_make_cp932_tables OUT.h");
  if (!QStringDecoder("Shift_JIS").isValid()) fail("Qt has no Shift_JIS converter");
  const std::vector<int> leads = leadBytes();
  Tables tables{};
  readSingles(tables);
  readPairs(tables, leads);
  readCharacters(tables, leads);
  const QByteArray text = QByteArray::fromStdString(write(tables));

  // Written only when it changes, so that a new run rebuilds nothing else.
  QFile old(QString::fromLocal8Bit(argv[1]));
  if (old.open(QIODevice::ReadOnly) && old.readAll() == text) return 0;
  old.close();
  QSaveFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
    fail(std::string(argv[1]) + ": cannot write: " + out.errorString().toStdString());
  }
  std::printf("%s: %d rows of pairs, %zu characters by code, %zu the other way (%d with a code)\n",
              argv[1], static_cast<int>(tables.rows.size()), tables.byUnicode.size(),
              tables.otherway.size(), tables.encodable);
  return 0;
}
