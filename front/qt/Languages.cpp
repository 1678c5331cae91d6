/*
 * Switches the texts between Japanese and English by installing or removing translators on the
 * application. A request for the system's language is settled first from the system's list, then
 * the old translators come out before new files are loaded. English is the state with nothing
 * installed, so it is also where a failed load ends.
 */
#include "front/qt/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace pelorin {

Language systemLanguage(const QStringList& uiLanguages) {
  // The order decides: "fr-FR", "ja-JP", "en-US" gives Japanese, as French is passed over.
  for (const QString& language : uiLanguages) {
    // "ja", "ja-JP", "ja_JP"; "C" and "en-US" alike are English.
    const QString code = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (code.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0) return Language::Japanese;
    if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return Language::English;
  }
  return Language::English;
}

QStringList qtTranslationFolders() {
  return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

Translations::~Translations() { remove(); }

void Translations::remove() {
  if (!installed_) return;
  QCoreApplication::removeTranslator(&qt_);
  QCoreApplication::removeTranslator(&pelorin_);
  installed_ = false;
}

void Translations::use(Language language) {
  if (language == Language::System) language = systemLanguage(QLocale::system().uiLanguages());
  if (language == inUse_ && (installed_ || language == Language::English)) return;
  remove();
  inUse_ = language;
  qtFound_ = false;
  if (language != Language::Japanese) {
    // Removing the translators tells every window, as installing does.
    return;
  }
  // Compiled in, so every copy of the program has it, a portable one too.
  if (!pelorin_.load(QStringLiteral(":/i18n/pelorin_ja.qm"))) {
    // Recorded as English, so a later request for Japanese tries the load again.
    inUse_ = Language::English;
    return;
  }
  for (const QString& folder : qtTranslationFolders()) {
    if (qt_.load(QStringLiteral("qtbase_ja"), folder)) {
      qtFound_ = true;
      break;
    }
  }
  // Qt asks the translator installed last first, so Pelorin's own texts come before Qt's.
  if (qtFound_) QCoreApplication::installTranslator(&qt_);
  QCoreApplication::installTranslator(&pelorin_);
  installed_ = true;
}

}  // namespace pelorin
