// Prints the name of the style that QApplication picks for the controls and
// the menus, from the Qt DLLs and plugins in this program's folder: copied
// beside pelorin.exe, it gets what Pelorin's window gets, as Pelorin sets
// no style of its own.
#include <QApplication>
#include <QStyle>
#include <cstdio>

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  std::printf("%s\n", qPrintable(QApplication::style()->name()));
  return 0;
}
