/*
 * Checks how a caption becomes a plain ASCII title, and which title properties a shown window then
 * carries on the X server. The table-driven test calls pelorin::plainTitle alone and needs no
 * window. The other sets a caption with pelorin::showCaption on an exposed window, then reads both
 * name properties back through windowProperty, over Qt's own connection.
 */
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "front/qt/QtControls.h"
#include "front/qt/X11Title.h"
#include "runtime/Text.h"

namespace {

// A property of the window as a window manager reads it: its type's name and
// its bytes.
std::pair<std::string, QByteArray> windowProperty(QWidget& window, const char* name) {
  auto* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const auto intern = [&](const char* atomName) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(atomName)), atomName), nullptr);
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
  };
  // Any type is accepted, since the type is part of what the test compares. The length counts
  // 32-bit units, so 1024 allows up to 4096 bytes.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), intern(name),
                       XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr);
  xcb_get_atom_name_reply_t* type =
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, reply->type), nullptr);
  // The atom's name comes without a closing null, so its length is passed. Both values are copied
  // out of the replies, which must therefore be freed only afterwards.
  std::pair<std::string, QByteArray> result{
      std::string(xcb_get_atom_name_name(type),
                  static_cast<std::size_t>(xcb_get_atom_name_name_length(type))),
      QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                 xcb_get_property_value_length(reply))};
  free(type);
  free(reply);
  return result;
}

}  // namespace

// Runs on Qt's xcb platform under a private X server, in the C locale, where
// Qt's own WM_NAME is garbage (see x11_title.sh).
class X11TitleTest final : public QObject {
  Q_OBJECT

 private slots:
  void plainTitles_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::newRow("the bite") << QStringLiteral("★★ きたっ！ ★★") << QStringLiteral("** kita! **");
    QTest::newRow("away") << QStringLiteral("○○ おでかけ ○○") << QStringLiteral("oo odekake oo");
    QTest::newRow("the title") << QStringLiteral("Pelorin") << QStringLiteral("Pelorin");
    QTest::newRow("katakana, long vowels")
        << QStringLiteral("シーラカンス") << QStringLiteral("shiirakansu");
    // The small っ takes the first letter of the next sound, but t before ch: きゃ, っ, ちゃ, ー give
    // kya, t, cha, a.
    QTest::newRow("small kana, a doubled ch")
        << QStringLiteral("きゃっちゃー しゅっぱつ") << QStringLiteral("kyatchaa shuppatsu");
    QTest::newRow("kanji alone") << QStringLiteral("長靴") << QStringLiteral("Pelorin");
  }

  void plainTitles() {
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QCOMPARE(pelorin::plainTitle(caption), plain);
  }

  void theOldStyleNameIsPlainTheNewOneUtf8() {
    // Must come before windowProperty, which uses the X11 interface without a check; on other
    // platforms Qt returns null for it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("not on X11");
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    pelorin::showCaption(window, QStringLiteral("★★ きたっ！ ★★"));
    QCoreApplication::processEvents();
    const auto [oldType, oldName] = windowProperty(window, "WM_NAME");
    QCOMPARE(oldType, std::string("STRING"));
    QCOMPARE(oldName, QByteArray("** kita! **"));
    const auto [newType, newName] = windowProperty(window, "_NET_WM_NAME");
    QCOMPARE(newType, std::string("UTF8_STRING"));
    QCOMPARE(QString::fromUtf8(newName), QStringLiteral("★★ きたっ！ ★★"));
  }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included after it.
QTEST_MAIN(X11TitleTest)
#include "X11TitleTest.moc"
