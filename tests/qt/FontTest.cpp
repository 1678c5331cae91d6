#include <QFontInfo>
#include <QListView>
#include <QMessageBox>
#include <QtTest>

#include "front/qt/Fonts.h"

// Run once for each locale (see CMakeLists.txt): fontconfig's own choice for
// kanji changes with it, the font that the program asks for must not.
class FontTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { pelorin::useJapaneseFont(); }

  void theListAndTheDialogsGetNotoSansCjkJp() {
    QListView list;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pelorin stopped"),
                    QStringLiteral("長靴"));
    for (QWidget* widget : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&box)}) {
      QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Noto Sans CJK JP"));
    }
  }
};

QTEST_MAIN(FontTest)
#include "FontTest.moc"
