#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/RandomSource.h"

namespace pelorin {
namespace {

std::vector<double> drawsOf(RandomSource& random, int count) {
  std::vector<double> draws;
  draws.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) draws.push_back(random.next());
  return draws;
}

RandomSource seeded(std::uint64_t seed) {
  RandomSource random;
  random.fixSeed(seed);
  random.randomize();
  return random;
}

// A fixed seed gives the same sequence on every run; another seed another one.
TEST(RandomSource, SeededSequenceRepeats) {
  RandomSource a = seeded(7);
  RandomSource b = seeded(7);
  RandomSource c = seeded(8);
  const auto first = drawsOf(a, 200);
  EXPECT_EQ(first, drawsOf(b, 200));
  EXPECT_NE(first, drawsOf(c, 200));
}

// Queued draws come out first, in order; then the generator goes on where it
// stood, as if nothing had been queued.
TEST(RandomSource, QueuedDrawsFirstThenTheGenerator) {
  RandomSource plain = seeded(42);
  RandomSource queued = seeded(42);
  queued.queueDraw(0.25);
  queued.queueDraw(0.0);
  EXPECT_EQ(queued.next(), 0.25);
  EXPECT_EQ(queued.next(), 0.0);
  const auto generated = drawsOf(plain, 3);
  EXPECT_EQ(drawsOf(queued, 3), generated);

  // Queues add up, also between draws of the generator.
  queued.queueDraw(0.5);
  queued.queueDraw(0.75);
  queued.queueDraw(0.125);
  EXPECT_EQ(drawsOf(queued, 3), (std::vector<double>{0.5, 0.75, 0.125}));
  EXPECT_EQ(queued.next(), plain.next());
}

// Draws queued before start-up survive the seeding at start-up.
TEST(RandomSource, QueueSurvivesRandomize) {
  RandomSource random;
  random.fixSeed(3);
  random.queueDraw(0.5);
  random.randomize();
  EXPECT_EQ(random.next(), 0.5);
  EXPECT_EQ(random.next(), seeded(3).next());
}

// Every draw lies in [0, 1), and whole-number rolls are evenly spread.
TEST(RandomSource, DrawsUniformInUnitInterval) {
  RandomSource random = seeded(2026);
  std::array<int, 16> buckets{};
  constexpr int kDraws = 160'000;
  for (int i = 0; i < kDraws; ++i) {
    const double r = random.next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++buckets[static_cast<size_t>(r * 16)];
  }
  for (const int count : buckets) {
    EXPECT_NEAR(count, kDraws / 16.0, kDraws / 16.0 / 20);
  }
}

// A roll of n is the floor of r times n.
TEST(RandomSource, RollIsFloorOfDrawTimesN) {
  struct Case {
    double r;
    int n;
    int roll;
  };
  const std::vector<Case> cases = {
      {0.0, 3, 0},
      {0.3333, 3, 0},
      {0.3334, 3, 1},
      {0.9999999, 3, 2},
      {0.0, 150, 0},
      {0.999, 150, 149},
      {0.84375, 16, 13},
      {0.28125, 16, 4},
      {0.5, 9, 4},
      {0.0, 9, 0},
      {0.9999999999999999, 9, 8},
      {0.9999999999999999, 16, 15},
  };
  RandomSource random;
  for (const Case& c : cases) {
    random.queueDraw(c.r);
    EXPECT_EQ(random.roll(c.n), c.roll) << c.r << " times " << c.n;
  }
}

}  // namespace
}  // namespace pelorin
