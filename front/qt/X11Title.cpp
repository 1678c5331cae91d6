#include "front/qt/X11Title.h"

#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#if defined(PELORIN_HAVE_XCB)
#include <xcb/xcb.h>

#include <QGuiApplication>
#endif

namespace pelorin {

namespace {

// Hepburn romaji of the hiragana U+3041 to U+3096 in code point order; the
// katakana U+30A1 to U+30F6 follow the same order. Small kana are marked by a
// leading "_" (the small tsu alone by "+").
constexpr std::array<std::string_view, 86> kKana = {
    "_a", "a",  "_i",  "i",  "_u", "u",   "_e",  "e",   "_o",  "o",   "ka",  "ga", "ki", "gi", "ku",
    "gu", "ke", "ge",  "ko", "go", "sa",  "za",  "shi", "ji",  "su",  "zu",  "se", "ze", "so", "zo",
    "ta", "da", "chi", "ji", "+",  "tsu", "zu",  "te",  "de",  "to",  "do",  "na", "ni", "nu", "ne",
    "no", "ha", "ba",  "pa", "hi", "bi",  "pi",  "fu",  "bu",  "pu",  "he",  "be", "pe", "ho", "bo",
    "po", "ma", "mi",  "mu", "me", "mo",  "_ya", "ya",  "_yu", "yu",  "_yo", "yo", "ra", "ri", "ru",
    "re", "ro", "_wa", "wa", "wi", "we",  "wo",  "n",   "vu",  "_ka", "_ke"};

std::string_view kanaOf(char16_t c) {
  if (c >= 0x3041 && c <= 0x3096) return kKana[c - 0x3041];
  if (c >= 0x30A1 && c <= 0x30F6) return kKana[c - 0x30A1];
  return {};
}

}  // namespace

QString plainTitle(const QString& title) {
  std::string out;
  bool doubleNext = false;  // after a small tsu
  for (const QChar qc : title) {
    const char16_t c = qc.unicode();
    std::string_view kana = kanaOf(c);
    if (kana == "+") {
      doubleNext = true;
      continue;
    }
    if (!kana.empty()) {
      if (kana.front() == '_') {
        kana.remove_prefix(1);
        // きゃ is "kya", しゃ "sha": the small kana takes the place of the
        // syllable's vowel (and of the y after sh, ch and j).
        if (kana.front() == 'y' && !out.empty()) {
          out.pop_back();
          const bool hushed = out.ends_with("sh") || out.ends_with("ch") || out.ends_with("j");
          if (hushed) kana.remove_prefix(1);
        }
      }
      if (doubleNext) out += kana.substr(0, 2) == "ch" ? 't' : kana.front();
      out += kana;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xFF01 && c <= 0xFF5E) {  // full-width ASCII
      out += static_cast<char>(c - 0xFF01 + 0x21);
    } else if (c == 0x3000) {
      out += ' ';
    } else if (c == 0x2605 || c == 0x2606) {  // ★ ☆
      out += '*';
    } else if (c == 0x25CB || c == 0x25CF || c == 0x25EF) {  // ○ ● ◯
      out += 'o';
    } else if (c == 0x30FC && !out.empty()) {  // ー lengthens the vowel before it
      out += out.back();
    }
    doubleNext = false;
  }
  // A caption of kanji alone leaves nothing; the program's name says more.
  if (out.find_first_not_of(' ') == std::string::npos) return QStringLiteral("Pelorin");
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

void setPlainX11Title(QWidget& window, const QString& title) {
#if defined(PELORIN_HAVE_XCB)
  // The offscreen platform answers for X11 too, with no connection.
  if (!window.testAttribute(Qt::WA_WState_Created) ||
      QGuiApplication::platformName() != QLatin1String("xcb")) {
    return;
  }
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const QByteArray plain = plainTitle(title).toLatin1();
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(plain.size()),
                      plain.constData());
  xcb_flush(connection);
#else
  (void)window;
  (void)title;
#endif
}

void showCaption(QWidget& window, const QString& caption) {
  window.setWindowTitle(caption);
  setPlainX11Title(window, caption);
}

}  // namespace pelorin
