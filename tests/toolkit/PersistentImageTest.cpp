#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/PersistentImage.h"

namespace pelorin {
namespace {

constexpr int kW = PersistentImage::kWidth;
constexpr int kH = PersistentImage::kHeight;
constexpr std::uint32_t kBackground = PersistentImage::kBackground;

// A small picture whose every pixel tells where it came from.
Picture numberedPicture(int width, int height) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(y << 8 | x));
  return picture;
}

std::uint32_t source(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y << 8 | x); }

// Checks every pixel of the image: inside the expected destination
// rectangle it holds the picture's pixel at the matching source point,
// outside it still holds the background.
void expectPainted(const PersistentImage& image, int destX, int destY, int srcX, int srcY,
                   int width, int height) {
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= destX && x < destX + width && y >= destY && y < destY + height;
      const std::uint32_t expected =
          inside ? source(srcX + x - destX, srcY + y - destY) : kBackground;
      if (image.pixel(x, y) != expected && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y)
                      << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The image starts as the background everywhere.
TEST(PaintPicture, StartsBlank) {
  const PersistentImage image;
  expectPainted(image, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(image.generation(), 0u);
}

// A rectangle inside both images is copied unscaled and opaque, and nothing
// else changes.
TEST(PaintPicture, CopiesTheRectangle) {
  const Picture picture = numberedPicture(40, 30);
  PersistentImage image;
  image.PaintPicture(picture, 10, 20, 3, 4, 12, 7);
  expectPainted(image, 10, 20, 3, 4, 12, 7);
  EXPECT_EQ(image.generation(), 1u);
}

// Painted pixels stay until painted over; a later copy covers only its own
// rectangle.
TEST(PaintPicture, PaintingPersists) {
  const Picture picture = numberedPicture(40, 30);
  Picture black{4, 4, std::vector<std::uint32_t>(16, 0xFF000000u)};
  PersistentImage image;
  image.PaintPicture(picture, 0, 0, 0, 0, 40, 30);
  image.PaintPicture(black, 5, 5, 0, 0, 4, 4);
  EXPECT_EQ(image.pixel(4, 4), source(4, 4));
  EXPECT_EQ(image.pixel(5, 5), 0xFF000000u);
  EXPECT_EQ(image.pixel(8, 8), 0xFF000000u);
  EXPECT_EQ(image.pixel(9, 9), source(9, 9));
}

// A rectangle that lies wholly outside the picture or the image paints
// nothing, whatever the numbers, and reads no memory outside the picture.
TEST(PaintPicture, OutsideEitherImagePaintsNothing) {
  const Picture picture = numberedPicture(40, 30);
  struct Case {
    int destX, destY, srcX, srcY, width, height;
  };
  const std::vector<Case> cases = {
      {0, 0, 40, 0, 10, 10},   // right of the picture
      {0, 0, 0, 30, 10, 10},   // below the picture
      {0, 0, -10, 0, 10, 10},  // left of the picture
      {0, 0, 0, -20, 10, 20},  // above the picture
      {0, 0, 5000, 5000, 10, 10},
      {kW, 0, 0, 0, 10, 10},   // right of the image
      {0, kH, 0, 0, 10, 10},   // below the image
      {-10, 0, 0, 0, 10, 10},  // left of the image
      {0, -30, 0, 0, 10, 30},  // above the image
      {0, 0, 0, 0, 0, 10},     // empty
      {0, 0, 0, 0, 10, -5},    // negative size
      {INT_MAX, INT_MAX, 0, 0, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, 0, 0, INT_MAX, INT_MAX},
      {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.destX << "," << c.destY << " from " << c.srcX << ","
                                    << c.srcY << " size " << c.width << "x" << c.height);
    PersistentImage image;
    image.PaintPicture(picture, c.destX, c.destY, c.srcX, c.srcY, c.width, c.height);
    expectPainted(image, 0, 0, 0, 0, 0, 0);
  }
  PersistentImage image;
  image.PaintPicture(Picture{}, 0, 0, 0, 0, 10, 10);
  expectPainted(image, 0, 0, 0, 0, 0, 0);
}

// A rectangle partly outside the picture or the image is cut to the part
// inside both; the destination moves along with a cut left or top edge.
TEST(PaintPicture, PartlyOutsideIsClipped) {
  const Picture picture = numberedPicture(40, 30);
  struct Case {
    const char* what;
    int destX, destY, srcX, srcY, width, height;
    // What must be painted.
    int paintedX, paintedY, fromX, fromY, paintedWidth, paintedHeight;
  };
  const std::vector<Case> cases = {
      {"past the picture's right edge", 10, 10, 35, 0, 10, 5, 10, 10, 35, 0, 5, 5},
      {"past the picture's bottom edge", 10, 10, 0, 27, 5, 10, 10, 10, 0, 27, 5, 3},
      {"before the picture's left edge", 10, 10, -3, 0, 10, 5, 13, 10, 0, 0, 7, 5},
      {"before the picture's top edge", 10, 10, 0, -4, 5, 10, 10, 14, 0, 0, 5, 6},
      {"past the image's right edge", 148, 0, 0, 0, 10, 5, 148, 0, 0, 0, 4, 5},
      {"past the image's bottom edge", 0, 160, 0, 0, 10, 20, 0, 160, 0, 0, 10, 6},
      {"before the image's left edge", -6, 0, 0, 0, 10, 5, 0, 0, 6, 0, 4, 5},
      {"before the image's top edge", 0, -25, 0, 0, 10, 30, 0, 0, 0, 25, 10, 5},
      {"larger than both", -5, -5, 0, 0, 1000, 1000, 0, 0, 5, 5, 35, 25},
      {"huge width", 0, 0, 0, 0, INT_MAX, 3, 0, 0, 0, 0, 40, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PersistentImage image;
    image.PaintPicture(picture, c.destX, c.destY, c.srcX, c.srcY, c.width, c.height);
    expectPainted(image, c.paintedX, c.paintedY, c.fromX, c.fromY, c.paintedWidth, c.paintedHeight);
  }
}

// A picture larger than the image fills it exactly.
TEST(PaintPicture, LargePictureFillsTheImage) {
  const Picture picture = numberedPicture(200, 200);
  PersistentImage image;
  image.PaintPicture(picture, 0, 0, 20, 30, 200, 200);
  expectPainted(image, 0, 0, 20, 30, kW, kH);
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// The window redraws the bounding box of what was painted since it last
// looked, clipped like the copies themselves; nothing painted, nothing to redraw.
TEST(PaintPicture, TellsTheChangedRectangleOnce) {
  const Picture picture = numberedPicture(40, 30);
  PersistentImage image;
  EXPECT_TRUE(image.takeChangedRect().empty());
  image.PaintPicture(picture, 10, 20, 0, 0, 5, 5);
  image.PaintPicture(picture, 140, 160, 0, 0, 30, 30);
  image.PaintPicture(picture, 500, 500, 0, 0, 5, 5);
  const PersistentImage::Rect changed = image.takeChangedRect();
  EXPECT_EQ(changed.x, 10);
  EXPECT_EQ(changed.y, 20);
  EXPECT_EQ(changed.width, PersistentImage::kWidth - 10);
  EXPECT_EQ(changed.height, PersistentImage::kHeight - 20);
  EXPECT_TRUE(image.takeChangedRect().empty());
}

// A picture of `colours` palette entries whose every pixel tells where it
// came from, as one byte an index, the way the sheets are held.
Picture indexedPicture(int width, int height, int colours) {
  Picture picture{width, height, {}};
  picture.colours = colours;
  for (int i = 0; i < colours; ++i)
    picture.palette[static_cast<std::size_t>(i)] = 0xFF100000u + static_cast<std::uint32_t>(i);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.indices.push_back(static_cast<std::uint8_t>((x + 3 * y) % colours));
  return picture;
}

// Every kind of copy marks what it painted, clipped, for the window's partial
// redraw: pixel pictures of each width the copy has a path of its own for,
// and palette pictures of few colours (looked up sixteen at a time, or one by
// one when narrower) and of many.
TEST(PaintPicture, EveryKindOfPaintMarksItsRectangle) {
  struct Case {
    const char* what;
    Picture picture;
    int destX, destY, srcX, srcY, width, height;
    PersistentImage::Rect changed;
  };
  const std::vector<Case> cases = {
      {"pixels, 8 wide", numberedPicture(40, 30), 3, 4, 1, 2, 8, 5, {3, 4, 8, 5}},
      {"pixels, 10 wide, a glyph",
       numberedPicture(40, 30),
       6,
       153,
       10,
       12,
       10,
       12,
       {6, 153, 10, 12}},
      {"pixels, 16 wide", numberedPicture(40, 30), 100, 10, 0, 0, 16, 16, {100, 10, 16, 16}},
      {"pixels, 20 wide", numberedPicture(40, 30), 50, 60, 5, 5, 20, 7, {50, 60, 20, 7}},
      {"pixels, another width", numberedPicture(40, 30), 20, 30, 2, 3, 13, 9, {20, 30, 13, 9}},
      {"pixels, clipped by the image",
       numberedPicture(40, 30),
       145,
       160,
       0,
       0,
       20,
       10,
       {145, 160, 7, 6}},
      {"sixteen colours, 40 wide", indexedPicture(60, 40, 16), 7, 8, 3, 1, 40, 20, {7, 8, 40, 20}},
      {"sixteen colours, 5 wide", indexedPicture(60, 40, 16), 70, 80, 0, 0, 5, 3, {70, 80, 5, 3}},
      {"sixteen colours, clipped by the picture",
       indexedPicture(60, 40, 16),
       10,
       10,
       50,
       35,
       20,
       20,
       {10, 10, 10, 5}},
      {"200 colours", indexedPicture(60, 40, 200), 30, 40, 10, 10, 33, 17, {30, 40, 33, 17}},
      {"200 colours, clipped by the image",
       indexedPicture(60, 40, 200),
       -4,
       -2,
       0,
       0,
       30,
       30,
       {0, 0, 26, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PersistentImage image;
    image.PaintPicture(c.picture, c.destX, c.destY, c.srcX, c.srcY, c.width, c.height);
    const PersistentImage::Rect changed = image.takeChangedRect();
    EXPECT_EQ(changed.x, c.changed.x);
    EXPECT_EQ(changed.y, c.changed.y);
    EXPECT_EQ(changed.width, c.changed.width);
    EXPECT_EQ(changed.height, c.changed.height);
    EXPECT_EQ(image.generation(), 1u);
    // The mark covers exactly what was painted: the corners inside it hold
    // the picture, and the background lies just outside it.
    const auto painted = [&](int x, int y) {
      return c.picture.pixel(c.srcX + x - c.destX, c.srcY + y - c.destY);
    };
    const int right = changed.x + changed.width - 1;
    const int bottom = changed.y + changed.height - 1;
    EXPECT_EQ(image.pixel(changed.x, changed.y), painted(changed.x, changed.y));
    EXPECT_EQ(image.pixel(right, bottom), painted(right, bottom));
    if (right + 1 < kW) {
      EXPECT_EQ(image.pixel(right + 1, bottom), kBackground);
    }
    if (bottom + 1 < kH) {
      EXPECT_EQ(image.pixel(right, bottom + 1), kBackground);
    }
    if (changed.x > 0) {
      EXPECT_EQ(image.pixel(changed.x - 1, changed.y), kBackground);
    }
    if (changed.y > 0) {
      EXPECT_EQ(image.pixel(changed.x, changed.y - 1), kBackground);
    }
    EXPECT_TRUE(image.takeChangedRect().empty());
  }
}

using Rect = PersistentImage::Rect;

std::vector<Rect> changedRects(const PersistentImage& image) {
  const PersistentImage::ChangedRects changed = image.takeChangedRects();
  return std::vector<Rect>(changed.begin(), changed.end());
}

std::string shown(const std::vector<Rect>& rects) {
  std::string text;
  for (const Rect& r : rects) {
    text += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
            std::to_string(r.height) + "; ";
  }
  return text;
}

// What was painted comes back as rectangles that cover it: apart where they
// lie apart, as one where they overlap, touch or nearly do; clipped like the
// copies themselves, and once.
TEST(PaintPicture, TellsTheChangedRectangles) {
  const Picture picture = numberedPicture(160, 140);
  struct Paint {
    int x, y, width, height;
  };
  struct Case {
    const char* what;
    std::vector<Paint> paints;
    std::vector<Rect> changed;
  };
  const std::int64_t slack = PersistentImage::kMergeSlack;
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"a gull in the corner and the surf along the bottom",
       {{0, 0, 20, 18}, {0, 136, 152, 16}},
       {{0, 0, 20, 18}, {0, 136, 152, 16}}},
      {"the ticker's glyphs side by side",
       {{6, 153, 10, 12}, {16, 153, 10, 12}, {26, 153, 10, 12}, {36, 153, 10, 12}},
       {{6, 153, 40, 12}}},
      {"glyphs with one unchanged between",
       {{6, 153, 10, 12}, {26, 153, 10, 12}},
       {{6, 153, 30, 12}}},
      {"the scene and the surf under it",
       {{0, 0, 152, 136}, {0, 136, 152, 16}},
       {{0, 0, 152, 152}}},
      {"overlapping", {{10, 10, 20, 20}, {25, 25, 20, 20}}, {{10, 10, 35, 35}}},
      {"one inside the other", {{10, 10, 40, 40}, {20, 20, 5, 5}}, {{10, 10, 40, 40}}},
      {"a gap that wastes just the slack",
       {{0, 0, 10, slack / 2}, {12, 0, 10, slack / 2}},
       {{0, 0, 22, slack / 2}}},
      {"a gap that wastes a pixel more",
       {{0, 0, 10, slack / 2 + 1}, {12, 0, 10, slack / 2 + 1}},
       {{0, 0, 10, slack / 2 + 1}, {12, 0, 10, slack / 2 + 1}}},
      {"a merge that reaches a third",
       {{0, 0, 30, 30}, {100, 0, 30, 30}, {20, 0, 90, 30}},
       {{0, 0, 130, 30}}},
      {"cut at the image's edge",
       {{140, 160, 30, 30}, {-5, -5, 10, 10}},
       {{140, 160, 12, 6}, {0, 0, 5, 5}}},
      {"wholly outside", {{500, 0, 10, 10}, {0, -50, 10, 10}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PersistentImage image;
    for (const Paint& p : c.paints) image.PaintPicture(picture, p.x, p.y, 0, 0, p.width, p.height);
    std::vector<Rect> changed = changedRects(image);
    std::vector<Rect> expected = c.changed;
    const auto order = [](const Rect& a, const Rect& b) {
      return std::tie(a.y, a.x) < std::tie(b.y, b.x);
    };
    std::sort(changed.begin(), changed.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(shown(changed), shown(expected));
    EXPECT_TRUE(image.takeChangedRects().empty());
  }
}

// However many scattered copies there are, the rectangles stay few, never
// overlap, and cover every changed pixel; the bounding box holds them all.
TEST(PaintPicture, ManyChangesStayFewRectangles) {
  const Picture picture = numberedPicture(40, 40);
  std::uint32_t seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(below));
  };
  for (int round = 0; round < 200; ++round) {
    PersistentImage image;
    std::vector<bool> painted(static_cast<std::size_t>(kW) * kH, false);
    const int paints = 1 + next(30);
    for (int i = 0; i < paints; ++i) {
      const int x = next(kW + 20) - 10, y = next(kH + 20) - 10;
      const int width = 1 + next(30), height = 1 + next(30);
      image.PaintPicture(picture, x, y, 0, 0, width, height);
      for (int py = std::max(y, 0); py < std::min(y + height, kH); ++py) {
        for (int px = std::max(x, 0); px < std::min(x + width, kW); ++px) {
          painted[static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(px)] = true;
        }
      }
    }
    const PersistentImage::ChangedRects changed = image.takeChangedRects();
    ASSERT_LE(changed.count, PersistentImage::kMaxChangedRects);
    std::vector<int> cover(painted.size(), 0);
    for (const Rect& r : changed) {
      ASSERT_FALSE(r.empty());
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kW && r.y + r.height <= kH);
      for (int py = r.y; py < r.y + r.height; ++py) {
        for (int px = r.x; px < r.x + r.width; ++px) {
          ++cover[static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(px)];
        }
      }
    }
    for (std::size_t i = 0; i < painted.size(); ++i) {
      ASSERT_LE(cover[i], 1) << "overlap at " << i % kW << "," << i / kW << " in round " << round;
      ASSERT_TRUE(!painted[i] || cover[i] == 1)
          << "uncovered " << i % kW << "," << i / kW << " in round " << round;
    }
  }
}

}  // namespace
}  // namespace pelorin
