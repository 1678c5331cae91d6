#include "front/qt/Fonts.h"

#include <QApplication>
#include <QStringList>

namespace pelorin {

QFont japaneseFont(const QFont& base) {
  QFont font = base;
  // Debian's fonts-noto-cjk, then the packages that provide
  // fonts-japanese-gothic, their proportional faces first, then Windows' own
  // Japanese faces for its controls.
  font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                    QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                    QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                    QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                    QStringLiteral("MS UI Gothic")});
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont japaneseFont(int pixelSize) {
  QFont font = japaneseFont(QFont());
  font.setPixelSize(pixelSize);
  return font;
}

void useJapaneseFont() { QApplication::setFont(japaneseFont(QApplication::font())); }

}  // namespace pelorin
