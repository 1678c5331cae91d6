#pragma once

#include <filesystem>

namespace pelorin {

// The folder of the running program file (not the working folder). Needs the
// Qt application object to exist.
std::filesystem::path executableFolder();

}  // namespace pelorin
