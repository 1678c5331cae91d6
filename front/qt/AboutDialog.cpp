/*
 * Builds the about text as one plain string and shows it in a label above a Close button. The
 * dialog keeps the folder and the settings path it was given, so that a language change can build
 * the title and the text again from the same inputs.
 */
#include "front/qt/AboutDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QVBoxLayout>

#include "front/qt/Fonts.h"
#include "front/qt/Version.h"
#include "runtime/RuntimeError.h"

namespace pelorin {

namespace {

// The path is normalised as text alone, so a file that does not exist yet still gets a full name:
// /a/b/../c becomes /a/c, and symbolic links are not followed.
QString fullPath(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  // With the error code passed in, a failure throws nothing and the path is shown as it was given.
  if (error) absolute = file;
  // As reports name it: a name in other bytes than UTF-8 has no QString.
  return QString::fromStdString(reportedName(absolute.lexically_normal()));
}

}  // namespace

QString aboutText(const ProgramFolder& folder, const std::filesystem::path& settingsFile) {
  QString text =
      QStringLiteral("Pelorin " PELORIN_VERSION "\n") +
      QCoreApplication::translate("AboutDialog", "A girl fishes from a rock by the sea.") +
      QLatin1Char('\n') + QCoreApplication::translate("AboutDialog", "MIT licence") +
      QStringLiteral("\n\n") +
      QCoreApplication::translate("AboutDialog", "Message file: %1")
          .arg(fullPath(folder.messageFile())) +
      QLatin1Char('\n') +
      QCoreApplication::translate("AboutDialog", "Bite sound: %1")
          .arg(fullPath(folder.biteSound())) +
      QLatin1Char('\n') +
      QCoreApplication::translate("AboutDialog", "Catch log: %1").arg(fullPath(folder.catchLog()));
  // An empty path leaves the settings line out altogether.
  if (!settingsFile.empty()) {
    text += QLatin1Char('\n') +
            QCoreApplication::translate("AboutDialog", "Settings: %1").arg(fullPath(settingsFile));
  }
  return text;
}

AboutDialog::AboutDialog(QWidget* parent, const ProgramFolder& folder,
                         const std::filesystem::path& settingsFile)
    : QDialog(parent),
      folder_(folder),
      settingsFile_(settingsFile),
      text_(new QLabel(aboutText(folder, settingsFile), this)) {
  setWindowTitle(tr("About Pelorin"));
  setFont(japaneseFont(13));
  // Left to itself a QLabel guesses at rich text; a path with markup characters in it must show as
  // it is.
  text_->setTextFormat(Qt::PlainText);
  // The paths are there to be copied into a file manager or a terminal.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so the box emits rejected() for it, not accepted().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addWidget(text_);
  column->addWidget(buttons);
}

void AboutDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) retranslate();
}

void AboutDialog::retranslate() {
  setWindowTitle(tr("About Pelorin"));
  text_->setText(aboutText(folder_, settingsFile_));
}

}  // namespace pelorin
