/*
 * Turns a Windows error number into a line of UTF-8: the system's UTF-16 wording is fetched,
 * converted and stripped of its ending, and "error N" stands in when the system gives none.
 */
#include <windows.h>

#include <string>

#include "runtime/SystemMessage.h"

namespace pelorin {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string systemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = "error " + std::to_string(code);
  if (length > 0) {
    const int size = static_cast<int>(length);
    message.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr)));
    WideCharToMultiByte(CP_UTF8, 0, text, size, message.data(), static_cast<int>(message.size()),
                        nullptr, nullptr);
  }
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, and the caller has to
  // release it with LocalFree.
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (isLineEnd(message.back()) || message.back() == '.'))
    message.pop_back();
  return message;
}

}  // namespace pelorin
