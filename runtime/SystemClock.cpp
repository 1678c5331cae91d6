#include <chrono>
#include <ctime>

#include "runtime/Clock.h"

namespace pelorin {

DateTime SystemClock::now() const {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // The C library's own localtime shares one result among all its callers;
  // these fill ours.
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return DateTime{Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                  TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec}};
}

}  // namespace pelorin
