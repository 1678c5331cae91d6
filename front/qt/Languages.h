#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include "front/qt/WindowSettings.h"

namespace pelorin {

// The language the system's user interface languages ask for, of those the
// menu speaks: the first of them that is Japanese or English; English when
// none is.
Language systemLanguage(const QStringList& uiLanguages);

// Where Qt's own Japanese texts (its dialogs' buttons) are looked for: a
// translations folder beside the program, as the Windows packages carry
// it, then Qt's own folder, where Debian's qt6-translations-l10n puts them.
QStringList qtTranslationFolders();

// The translations of the menu, the dialogs, the album and the warnings in
// windows: Pelorin's own, compiled into the program, and Qt's own. English
// is the language of the sources and needs none. Each change reaches every
// window as a LanguageChange event, and they put their texts anew.
class Translations {
 public:
  Translations() = default;
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;
  ~Translations();

  // System picks one by the system's languages (QLocale::system()).
  void use(Language language);
  // English or Japanese: what the texts are in now.
  Language inUse() const { return inUse_; }
  // Whether Qt's own texts were found for the language in use.
  bool qtTextsFound() const { return qtFound_; }

 private:
  void remove();

  QTranslator pelorin_;
  QTranslator qt_;
  bool installed_ = false;
  bool qtFound_ = false;
  Language inUse_ = Language::English;
};

}  // namespace pelorin
