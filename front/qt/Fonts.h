#pragma once

#include <QFont>

namespace pelorin {

// The font for Japanese text: Noto Sans CJK JP (Debian's fonts-noto-cjk) by
// name, then other Japanese faces, then the system's sans serif, so the kana
// and kanji of a fish's name never fall to a Chinese face's forms.
inline QFont japaneseFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                    QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("VL Gothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace pelorin
