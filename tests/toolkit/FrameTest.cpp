#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/Frame.h"
#include "toolkit/PersistentImage.h"

namespace pelorin {
namespace {

constexpr int kW = Frame::kWidth;
constexpr int kH = Frame::kHeight;
constexpr std::uint32_t kInk = 0xFF123456u;

// The x of the one ink pixel in each row, none where the row has none;
// a row with two fails the test.
std::vector<std::optional<int>> inkInRows(const Frame& frame) {
  std::vector<std::optional<int>> rows(kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (frame.pixel(x, y) != kInk) continue;
      EXPECT_FALSE(rows[static_cast<std::size_t>(y)]) << "two pixels in row " << y;
      rows[static_cast<std::size_t>(y)] = x;
    }
  }
  return rows;
}

Frame composed(const LineEnds& line, const PixelRect& area = Frame::kWhole) {
  Frame frame;
  frame.compose(PersistentImage(), line, kInk, area);
  return frame;
}

// The resting line: one pixel in each row from its top through row 151,
// from the rod's tip to its lower end, stepping one way only; rows 152 and
// below stay the image's.
TEST(Frame, LineCoversOnePixelInEachOfItsRows) {
  const auto rows = inkInRows(composed({true, 32, 0, 24}));
  for (int y = 0; y < 152; ++y) ASSERT_TRUE(rows[static_cast<std::size_t>(y)]) << y;
  for (int y = 152; y < kH; ++y) EXPECT_FALSE(rows[static_cast<std::size_t>(y)]) << y;
  EXPECT_EQ(rows[0], 32);
  EXPECT_EQ(rows[151], 24);
  for (int y = 1; y < 152; ++y) {
    const int step = *rows[static_cast<std::size_t>(y)] - *rows[static_cast<std::size_t>(y - 1)];
    EXPECT_TRUE(step == 0 || step == -1) << y;
  }
}

// Where the line starts and ends: at the column of each end, in the row of
// its top; a plumb line stays in its column, on the scene's last one too.
TEST(Frame, LineKeyCases) {
  struct Case {
    LineEnds line;
    int firstRow;
    int firstX, lastX;
  };
  const Case cases[] = {
      {{true, 24, 0, 24}, 0, 24, 24},     {{true, 20, 24, 0}, 24, 20, 0},
      {{true, 16, 8, 20}, 8, 16, 20},     {{true, 51, 2, 66}, 2, 51, 66},
      {{true, 151, 0, 151}, 0, 151, 151},
  };
  for (const Case& c : cases) {
    const auto rows = inkInRows(composed(c.line));
    for (int y = 0; y < c.firstRow; ++y) EXPECT_FALSE(rows[static_cast<std::size_t>(y)]) << y;
    EXPECT_EQ(rows[static_cast<std::size_t>(c.firstRow)], c.firstX) << c.line.x1;
    EXPECT_EQ(rows[151], c.lastX) << c.line.x1;
  }
}

// A line swung off the scene's left edge is drawn as far as it is on it,
// and nothing is written outside the scene.
TEST(Frame, LineLeavingTheSceneIsCut) {
  const auto rows = inkInRows(composed({true, 20, 24, -42}));
  int last = -1;
  for (int y = 24; y < 152; ++y) {
    if (rows[static_cast<std::size_t>(y)]) last = y;
  }
  EXPECT_GT(last, 60);
  EXPECT_LT(last, 151);
  EXPECT_EQ(rows[static_cast<std::size_t>(last)], 0);
  for (int y = last + 1; y < kH; ++y) EXPECT_FALSE(rows[static_cast<std::size_t>(y)]) << y;
}

// Hidden, the line draws nothing; composed within an area, the frame takes
// the image and the line there only; and whatever the line, its pixels lie
// inside the bounds a front end repaints when it moves.
TEST(Frame, ComposesTheImageAndTheLineWhereAsked) {
  Picture white{kW, kH, std::vector<std::uint32_t>(kW * kH, 0xFFFFFFFFu)};
  PersistentImage image;
  image.PaintPicture(white, 0, 0, 0, 0, kW, kH);

  Frame hidden;
  hidden.compose(image, {false, 32, 0, 24}, kInk);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(hidden.pixel(x, y), 0xFFFFFFFFu);

  Frame part;
  const PixelRect area{20, 40, 30, 50};
  part.compose(image, {true, 32, 0, 24}, kInk, area);
  int ink = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t pixel = part.pixel(x, y);
      if (!area.contains(x, y)) {
        ASSERT_EQ(pixel, PersistentImage::kBackground) << x << "," << y;
      } else {
        ink += pixel == kInk;
        ASSERT_TRUE(pixel == kInk || pixel == 0xFFFFFFFFu) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(ink, 50);

  for (const float top : {0.0f, 24.0f}) {
    for (int bottom = -60; bottom <= 100; bottom += 3) {
      const LineEnds line{true, 30, top, static_cast<float>(bottom)};
      const PixelRect bounds = lineBounds(line);
      const Frame frame = composed(line);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          if (frame.pixel(x, y) == kInk) {
            ASSERT_TRUE(bounds.contains(x, y)) << x << "," << y;
          }
        }
      }
    }
  }
}

// Compose answers the pixels it changed: none when all is as it was, only
// the rows where a swung line leaves its old pixels, and a changed cell of
// the image however large the area composed around it.
TEST(Frame, ComposeTellsWhatChanged) {
  PersistentImage image;
  Frame frame;
  frame.compose(image, {true, 32, 0, 24}, kInk);
  const PixelRect same = frame.compose(image, {true, 32, 0, 24}, kInk);
  EXPECT_EQ(same.width * same.height, 0);

  const LineEnds swung{true, 32, 0, 20};
  const auto oldRows = inkInRows(frame);
  const PixelRect line = frame.compose(image, swung, kInk, lineBounds(swung));
  const auto newRows = inkInRows(frame);
  int firstDiffering = -1;
  for (int y = 0; y < 152 && firstDiffering < 0; ++y) {
    if (oldRows[static_cast<std::size_t>(y)] != newRows[static_cast<std::size_t>(y)]) {
      firstDiffering = y;
    }
  }
  ASSERT_GT(firstDiffering, 0);
  EXPECT_EQ(line.y, firstDiffering);
  EXPECT_EQ(line.y + line.height, 152);
  EXPECT_EQ(line.x, 20);
  EXPECT_EQ(line.x + line.width - 1, *oldRows[static_cast<std::size_t>(firstDiffering)]);

  Picture dot{2, 3, std::vector<std::uint32_t>(6, 0xFFFFFFFFu)};
  image.PaintPicture(dot, 100, 60, 0, 0, 2, 3);
  const PixelRect cell = frame.compose(image, swung, kInk, PixelRect{90, 50, 40, 40});
  EXPECT_EQ(cell.x, 100);
  EXPECT_EQ(cell.y, 60);
  EXPECT_EQ(cell.width, 2);
  EXPECT_EQ(cell.height, 3);
}

}  // namespace
}  // namespace pelorin
