#pragma once

#include <QFont>

namespace pelorin {

// The catch log lists Japanese names, and the dialogs may quote them. Left to
// itself, fontconfig picks the face for kanji by the locale: Noto Sans CJK JP
// under a Japanese one, a crude bitmap face or a Chinese-style one under C or
// English. So the program asks for Noto Sans CJK JP by name, then for the
// other Japanese gothic faces that Debian packages (the package depends on
// one of them), then for any sans-serif face.
QFont japaneseFont(const QFont& base);

// The application's font from now on: the list, the check box and every
// dialog take it. Needs the QApplication.
void useJapaneseFont();

// The same faces at a size in pixels, for the album and the about box, which
// scale with the window's zoom.
QFont japaneseFont(int pixelSize);

}  // namespace pelorin
