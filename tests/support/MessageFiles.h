#pragma once

#include <random>
#include <string>
#include <vector>

// The bytes of message files, as tests write them.
namespace pelorin::test {

inline const std::string kEnd = "9,1/1,12/31,0:00,23:59:59,\"END\"";

// Message n, shown all day every day: its text is "M" and the number.
inline std::string message(int n) {
  return "0,1/1,12/31,0:00,23:59:59,\"M" + std::to_string(n) + "\"";
}

// One record a line, CR LF ended.
inline std::string lines(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record + "\r\n";
  return bytes;
}

inline std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

}  // namespace pelorin::test
