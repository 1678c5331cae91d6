#include "runtime/RandomSource.h"

#include <chrono>

namespace pelorin {

void RandomSource::randomize() {
  const auto clockSeed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine_.seed(fixedSeed_.value_or(clockSeed));
}

double RandomSource::next() {
  if (!queued_.empty()) {
    const double r = queued_.front();
    queued_.pop_front();
    return r;
  }
  // The top 53 bits give every double of [0, 1) that is a multiple of 2^-53.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace pelorin
