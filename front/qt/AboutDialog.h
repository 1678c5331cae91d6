#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QString>
#include <filesystem>

#include "runtime/ProgramFolder.h"

namespace pelorin {

// The version, the licence, and the files in use with their full paths, so
// a user who wonders where the catches are finds them here.
QString aboutText(const ProgramFolder& folder, const std::filesystem::path& settingsFile);

class AboutDialog final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(AboutDialog)

 public:
  AboutDialog(QWidget* parent, const ProgramFolder& folder,
              const std::filesystem::path& settingsFile);
  QString text() const { return text_->text(); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  ProgramFolder folder_;
  std::filesystem::path settingsFile_;
  QLabel* text_;
};

}  // namespace pelorin
