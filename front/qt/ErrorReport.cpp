/*
 * Tells the user of trouble twice: a line on standard error, then a message box. The fatal report
 * blocks until its box is answered, while the other two show a box that looks after itself and
 * return at once. Reports are read as UTF-8.
 */
#include "front/qt/ErrorReport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <iostream>

namespace pelorin {

void reportFatalError(const std::string& report) {
  // endl flushes, so the line is out before the box blocks.
  std::cerr << "pelorin: " << report << std::endl;
  QMessageBox::critical(nullptr, QCoreApplication::translate("ErrorReport", "Pelorin stopped"),
                        QCoreApplication::translate("ErrorReport", "Pelorin has to stop.\n\n%1")
                            .arg(QString::fromStdString(report)));
}

void reportWarning(const std::string& report, QWidget* window) {
  std::cerr << "pelorin: warning: " << report << std::endl;
  // On the heap because it outlives this call: it deletes itself when closed, or goes with
  // `window` if that is destroyed first.
  auto* box = new QMessageBox(
      QMessageBox::Warning, QStringLiteral("Pelorin"),
      QCoreApplication::translate("ErrorReport",
                                  "Pelorin cannot write your catches down.\n\n%1\n\n"
                                  "A fish landed now would end the game.")
          .arg(QString::fromStdString(report)),
      QMessageBox::Ok, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

// Shows the report as it stands, whereas reportWarning wraps it in a text about catches and so
// suits no other failure.
void reportProblem(const std::string& report, QWidget* window) {
  std::cerr << "pelorin: " << report << std::endl;
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelorin"),
                              QString::fromStdString(report), QMessageBox::Ok, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Not modal: the window stays usable, and a further problem opens a further box.
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace pelorin
