#pragma once

#include <filesystem>

namespace pelorin {

// The folder of the running program file (not the working folder): on Linux
// from /proc/self/exe, on Windows from the module's own name. Where the system
// tells neither (a browser's file system, which has no program file), or will
// not tell, the working folder.
std::filesystem::path executableFolder();

}  // namespace pelorin
