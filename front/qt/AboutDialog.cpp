#include "front/qt/AboutDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "front/qt/Fonts.h"
#include "front/qt/Version.h"
#include "runtime/RuntimeError.h"

namespace pelorin {

namespace {

QString fullPath(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) absolute = file;
  // As reports name it: a name in other bytes than UTF-8 has no QString.
  return QString::fromStdString(reportedName(absolute.lexically_normal()));
}

}  // namespace

QString aboutText(const ProgramFolder& folder, const std::filesystem::path& settingsFile) {
  QString text = QStringLiteral("Pelorin " PELORIN_VERSION
                                "\nA girl fishes from a rock by the sea.\nMIT licence\n\n"
                                "Message file: %1\nBite sound: %2\nCatch log: %3")
                     .arg(fullPath(folder.messageFile()), fullPath(folder.biteSound()),
                          fullPath(folder.catchLog()));
  if (!settingsFile.empty()) {
    text += QStringLiteral("\nSettings: %1").arg(fullPath(settingsFile));
  }
  return text;
}

AboutDialog::AboutDialog(QWidget* parent, const ProgramFolder& folder,
                         const std::filesystem::path& settingsFile)
    : QDialog(parent), text_(new QLabel(aboutText(folder, settingsFile), this)) {
  setWindowTitle(QStringLiteral("About Pelorin"));
  setFont(japaneseFont(13));
  text_->setTextFormat(Qt::PlainText);
  // The paths are there to be copied into a file manager or a terminal.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addWidget(text_);
  column->addWidget(buttons);
}

}  // namespace pelorin
