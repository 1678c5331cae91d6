#include "front/qt/ErrorReport.h"

#include <QMessageBox>
#include <iostream>

namespace pelorin {

void reportFatalError(const std::string& report) {
  std::cerr << "pelorin: " << report << std::endl;
  QMessageBox::critical(
      nullptr, QStringLiteral("Pelorin stopped"),
      QStringLiteral("Pelorin has to stop.\n\n%1").arg(QString::fromStdString(report)));
}

}  // namespace pelorin
