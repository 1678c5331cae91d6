#include "runtime/ExecutableFolder.h"

#include <QCoreApplication>

namespace pelorin {

std::filesystem::path executableFolder() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
}

}  // namespace pelorin
