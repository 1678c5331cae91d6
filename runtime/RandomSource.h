#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>

namespace pelorin {

// The program's one random generator. It is seeded once, at start-up, from the
// clock unless a fixed seed was given; tests and the scenario runner may also
// queue exact draws, which come out first, in order.
class RandomSource {
 public:
  void fixSeed(std::uint64_t seed) { fixedSeed_ = seed; }
  // Seeds from the clock, or from the fixed seed when one was given.
  void randomize();
  void queueDraw(double r) { queued_.push_back(r); }

  // Uniform in [0, 1).
  double next();
  // floor(r * n) for one draw r: 0 to n - 1.
  int roll(int n) { return static_cast<int>(next() * n); }

 private:
  std::mt19937_64 engine_;
  std::optional<std::uint64_t> fixedSeed_;
  std::deque<double> queued_;
};

}  // namespace pelorin
