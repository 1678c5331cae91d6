/*
 * Shows one empty window of fixed size and runs Qt's event loop.
 */
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Pelorin"));
  window.setFixedSize(152, 166);
  window.show();
  return application.exec();
}
