#include "runtime/ExecutableFolder.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pelorin {

namespace {

std::filesystem::path workingFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : folder;
}

}  // namespace

std::filesystem::path executableFolder() {
#if defined(_WIN32)
  // The wide name, so that a folder named in any script survives; the buffer
  // grows until the name fits.
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return workingFolder();
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
#elif defined(__linux__)
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? workingFolder() : program.parent_path();
#elif defined(__EMSCRIPTEN__)
  // Under node the program is the script node was given; a page has no
  // folder of its own and names its files itself.
  const std::string script = emscripten_run_script_string(
      "typeof process === 'object' && process.argv && process.argv[1] "
      "? require('fs').realpathSync(process.argv[1]) : ''");
  return script.empty() ? workingFolder() : std::filesystem::path(script).parent_path();
#else
  return workingFolder();
#endif
}

}  // namespace pelorin
