#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "front/pictures/PictureAssets.h"
#include "game/AnglerStep.h"
#include "game/ScenePainter.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {
namespace {

using P = AnglerPhase;
using Rect = PixelRect;
namespace sprite = sheet_layout::sprite;

// A cell of the layout: where it comes from and where it goes.
struct Cell {
  const char* name;
  Sheet sheet;
  SheetRect rect;
  Rect dest() const { return rect.dest(); }
};

constexpr Cell kGullA{"gull A", Sheet::Sprite, sprite::kGullA};
constexpr Cell kGullB{"gull B", Sheet::Sprite, sprite::kGullB};
constexpr Cell kLampLit{"lamp lit", Sheet::Sprite, sprite::kLampLit};
constexpr Cell kLampDark{"lamp dark", Sheet::Sprite, sprite::kLampDark};
constexpr Cell kMouthA{"mouth A", Sheet::Sprite, sprite::kMouthA};
constexpr Cell kMouthB{"mouth B", Sheet::Sprite, sprite::kMouthB};
constexpr Cell kSurfCalm{"surf calm", Sheet::Sprite, sprite::kSurfCalm};
constexpr Cell kSurfHigh{"surf high", Sheet::Sprite, sprite::kSurfHigh};
constexpr Cell kSurfLow{"surf low", Sheet::Sprite, sprite::kSurfLow};

Cell scene(const char* name, const SheetRect& rect) { return Cell{name, Sheet::Sprite, rect}; }
Cell card(const char* name, int column, int row) {
  return Cell{name, Sheet::FishCard, sheet_layout::card::kCard.at(column, row)};
}
Cell snackIcon(int column, int row) {
  return Cell{"snack", Sheet::Sprite, sprite::kSnackIcon.at(column, row)};
}

// Writes down what the painter does to the line, in order.
class RecordingLine final : public LineShape {
 public:
  std::vector<std::string> calls;
  void setVisible(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
  void setX1(float x) override { calls.push_back("x1 " + std::to_string(static_cast<int>(x))); }
  void setY1(float y) override { calls.push_back("y1 " + std::to_string(static_cast<int>(y))); }
  void setX2(float x) override { calls.push_back("x2 " + std::to_string(static_cast<int>(x))); }
};

class ScenePainterTest : public ::testing::Test {
 protected:
  PictureSet pictures = loadPictureSet();
  PersistentImage image;
  ScenePainter painter{image, pictures};
  RandomSource random;
  AnglerState state;

  const Picture& sheet(Sheet which) const {
    return which == Sheet::Sprite ? pictures.spriteSheet : pictures.fishCardSheet.get();
  }
  void paint(const Cell& cell) {
    const SheetRect& r = cell.rect;
    image.PaintPicture(sheet(cell.sheet), r.destX, r.destY, r.x, r.y, r.width, r.height);
  }
  // The step of a state, as the tick runs it: its picture only.
  void step(P phase) {
    state.shownState = phase;
    painter.paintStatePicture(state, stateCell(phase, state.fishIndex), random);
  }

  // The pixel of the cell's picture that its painting puts at window (x, y).
  std::uint32_t cellPixel(const Cell& cell, int x, int y) const {
    const SheetRect& r = cell.rect;
    return sheet(cell.sheet).pixel(r.x + x - r.destX, r.y + y - r.destY);
  }
  // Every pixel of the cell's destination is the cell's source pixel.
  ::testing::AssertionResult shows(const Cell& cell) const {
    const SheetRect& r = cell.rect;
    for (int y = r.destY; y < r.destY + r.height; ++y) {
      for (int x = r.destX; x < r.destX + r.width; ++x) {
        if (image.pixel(x, y) != cellPixel(cell, x, y)) {
          return ::testing::AssertionFailure() << cell.name << " from (" << r.x << "," << r.y
                                               << ") differs at window (" << x << "," << y << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Every pixel outside the rectangles is as it was.
  ::testing::AssertionResult unchangedOutside(const PersistentImage& before,
                                              const std::vector<Rect>& painted) const {
    for (int y = 0; y < PersistentImage::kHeight; ++y) {
      for (int x = 0; x < PersistentImage::kWidth; ++x) {
        bool inside = false;
        for (const Rect& r : painted) inside = inside || r.contains(x, y);
        if (!inside && image.pixel(x, y) != before.pixel(x, y)) {
          return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") changed";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

// Each state's picture comes from its own cell and goes to its own place;
// a 136-row scene leaves the surf strip, the tall pictures cover it, and the
// card leaves a frame of what was shown before.
TEST_F(ScenePainterTest, EachStatePaintsItsPictureAndNothingElse) {
  struct Row {
    P phase;
    std::int16_t fishIndex;
    Cell cell;
  };
  const Row rows[] = {
      {P::Idle, 0, scene("idle", sprite::kIdle)},
      {P::Bored, 0, scene("bored", sprite::kBored)},
      {P::Away, 0, scene("away", sprite::kAway)},
      {P::Bite, 0, scene("bite", sprite::kBite)},
      {P::Reel1, 0, scene("reel 1", sprite::kReel1)},
      {P::Reel2, 0, scene("reel 2", sprite::kReel2)},
      {P::Reel3, 0, scene("reel 3", sprite::kReel3)},
      {P::Tumble, 0, scene("tumble", sprite::kTumble)},
      {P::Escaped, 0, scene("escaped", sprite::kEscaped)},
      {P::Caught, 0, scene("caught", sprite::kCaught)},
      {P::FishCard, 0, card("card 0", 0, 0)},
      {P::FishCard, 6, card("card 6", 2, 1)},
      {P::FishCard, 12, card("card 12", 0, 3)},
      {P::FishCard, 15, card("card 15", 3, 3)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(phaseName(row.phase));
    image = PersistentImage();
    step(P::Caught);
    paint(kSurfHigh);
    paint(kLampLit);
    const PersistentImage before = image;
    state.fishIndex = row.fishIndex;
    step(row.phase);
    EXPECT_TRUE(shows(row.cell));
    EXPECT_TRUE(unchangedOutside(before, {row.cell.dest()}));
  }
}

// The card covers its own place only: around it the picture before stays
// as a frame.
TEST_F(ScenePainterTest, CardLeavesAFrameOfThePictureBefore) {
  step(P::Caught);
  state.fishIndex = 9;
  step(P::FishCard);
  const Cell caught = scene("caught", sprite::kCaught);
  const Cell card9 = card("card 9", 1, 2);
  for (int y = 0; y < caught.rect.height; ++y) {
    for (int x = 0; x < caught.rect.width; ++x) {
      const Cell& want = card9.dest().contains(x, y) ? card9 : caught;
      ASSERT_EQ(image.pixel(x, y), cellPixel(want, x, y))
          << want.name << " at (" << x << "," << y << ")";
    }
  }
}

// The snack step rolls its icon with two draws, column first, then row, and
// no more; a second snack step rolls anew over a fresh picture.
TEST_F(ScenePainterTest, SnackRollsItsIconFromTwoDraws) {
  struct Row {
    double columnDraw, rowDraw;
    int column, row;
  };
  const Row rows[] = {{0.0, 0.0, 0, 0}, {0.99, 0.49, 3, 0}, {0.5, 0.5, 2, 1}, {0.26, 0.999, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "column " << row.column << " row " << row.row);
    random.queueDraw(row.columnDraw);
    random.queueDraw(row.rowDraw);
    random.queueDraw(0.125);
    const PersistentImage before = image;
    step(P::Snack);
    const Cell icon = snackIcon(row.column, row.row);
    EXPECT_TRUE(shows(icon));
    const Cell snack = scene("snack", sprite::kSnack);
    for (int y = 0; y < snack.rect.height; ++y) {
      for (int x = 0; x < snack.rect.width; ++x) {
        if (icon.dest().contains(x, y)) continue;
        ASSERT_EQ(image.pixel(x, y), cellPixel(snack, x, y));
      }
    }
    EXPECT_TRUE(unchangedOutside(before, {snack.dest()}));
    EXPECT_EQ(random.next(), 0.125);
  }
}

// Only the snack step draws: no other picture takes a random number.
TEST_F(ScenePainterTest, OtherStepsDrawNothing) {
  for (int phase = 0; phase <= 11; ++phase) {
    if (phase == number(P::Snack)) continue;
    random.queueDraw(0.75);
    step(static_cast<P>(phase));
    EXPECT_EQ(random.next(), 0.75) << phaseName(static_cast<P>(phase));
  }
}

// Through one whole cycle, each tick paints exactly the cells due at its t
// and nothing else; the snack break adds the chewing; nothing is painted
// and nothing advances in the states after Tumble.
TEST_F(ScenePainterTest, EachTickPaintsTheCellsDueAtItsPlaceInTheCycle) {
  struct Due {
    const Cell* cell;
    std::vector<int> ticks;
    bool snackOnly;
  };
  const std::vector<int> mouthA = {1, 11, 21, 31, 41, 51, 61};
  const std::vector<int> mouthB = {6, 16, 26, 36, 46, 56, 66};
  const Due due[] = {
      {&kGullA, {0, 20, 40, 60}, false}, {&kGullB, {10, 30, 50}, false},
      {&kLampLit, {50}, false},          {&kLampDark, {53}, false},
      {&kSurfCalm, {0}, false},          {&kSurfLow, {49, 64}, false},
      {&kSurfHigh, {54}, false},         {&kMouthA, mouthA, true},
      {&kMouthB, mouthB, true},
  };
  for (const P shown : {P::Idle, P::Snack, P::Reel3, P::Tumble}) {
    for (int t = 0; t < 68; ++t) {
      SCOPED_TRACE(testing::Message() << phaseName(shown) << " t=" << t);
      image = PersistentImage();
      const PersistentImage blank = image;
      state.shownState = shown;
      state.animTick = static_cast<std::int16_t>(t);
      painter.animateAmbient(state);
      std::vector<Rect> painted;
      for (const Due& d : due) {
        const bool isDue = std::find(d.ticks.begin(), d.ticks.end(), t) != d.ticks.end() &&
                           (!d.snackOnly || shown == P::Snack);
        if (isDue) {
          EXPECT_TRUE(shows(*d.cell));
          painted.push_back(d.cell->dest());
        }
      }
      EXPECT_TRUE(unchangedOutside(blank, painted));
      EXPECT_EQ(state.animTick, t == 67 ? 0 : t + 1);
    }
  }
  for (const P frozen : {P::Escaped, P::Caught, P::FishCard}) {
    for (const int t : {0, 10, 49, 50, 54, 67}) {
      image = PersistentImage();
      const PersistentImage blank = image;
      state.shownState = frozen;
      state.animTick = static_cast<std::int16_t>(t);
      state.lineSwing = 7;
      painter.animateAmbient(state);
      EXPECT_TRUE(unchangedOutside(blank, {})) << phaseName(frozen) << " t=" << t;
      EXPECT_EQ(state.animTick, t);
      EXPECT_EQ(state.lineSwing, 7);
    }
  }
}

// A run of ticks on one image: cells stay until painted over (the lamp is
// lit for 50..52), a step paints its picture over them, and the next due
// cell paints over the picture again.
TEST_F(ScenePainterTest, PaintedCellsStayUntilPaintedOver) {
  step(P::Idle);
  state.animTick = 0;
  for (int t = 0; t < 68; ++t) {
    painter.animateAmbient(state);
    if (t >= 50 && t <= 52) {
      EXPECT_TRUE(shows(kLampLit)) << "t=" << t;
    }
    if (t == 53) {
      EXPECT_TRUE(shows(kLampDark));
    }
    if (t >= 54 && t <= 63) {
      EXPECT_TRUE(shows(kSurfHigh)) << "t=" << t;
    }
  }
  state.animTick = 50;
  painter.animateAmbient(state);
  ASSERT_TRUE(shows(kLampLit));
  step(P::Bite);
  EXPECT_TRUE(shows(scene("bite", sprite::kBite)));
  EXPECT_FALSE(shows(kLampLit));
  EXPECT_TRUE(shows(kSurfLow)) << "the strip under a 136-row scene stays";
  state.animTick = 53;
  painter.animateAmbient(state);
  EXPECT_TRUE(shows(kLampDark));
}

// The mouth is painted over the snack icon's top-left corner.
TEST_F(ScenePainterTest, MouthPaintsOverTheSnackIcon) {
  random.queueDraw(0.0);
  random.queueDraw(0.0);
  step(P::Snack);
  const Cell icon = snackIcon(0, 0);
  const Rect place = icon.dest();
  for (const auto& [t, mouth] : {std::pair{1, kMouthA}, std::pair{6, kMouthB}}) {
    state.animTick = static_cast<std::int16_t>(t);
    painter.animateAmbient(state);
    EXPECT_TRUE(shows(mouth));
    for (int y = place.y; y < place.y + place.height; ++y) {
      for (int x = place.x; x < place.x + place.width; ++x) {
        if (mouth.dest().contains(x, y)) continue;
        ASSERT_EQ(image.pixel(x, y), cellPixel(icon, x, y));
      }
    }
  }
}

// Back from a frozen state the same tick paints the calm surf and gull A,
// so the picture is whole again at once.
TEST_F(ScenePainterTest, LeavingAFrozenStateMendsTheStripAtOnce) {
  for (const P frozen : {P::Escaped, P::Caught, P::FishCard}) {
    SCOPED_TRACE(phaseName(frozen));
    step(P::Caught);
    step(frozen);
    state.animTick = 0;  // as those steps leave it
    step(P::Idle);
    RecordingLine line;
    painter.drawFishingLine(state, line);
    painter.animateAmbient(state);
    EXPECT_TRUE(shows(kGullA));
    EXPECT_TRUE(shows(kSurfCalm));
    const Cell idle = scene("idle", sprite::kIdle);
    for (int y = kGullA.dest().height; y < idle.rect.height; ++y) {
      for (int x = 0; x < idle.rect.width; ++x) ASSERT_EQ(image.pixel(x, y), cellPixel(idle, x, y));
    }
  }
}

// The line: hidden from Tumble on with its ends left alone; else shown and
// set in order, its lower end offset by the swing.
TEST_F(ScenePainterTest, LineFollowsTheStateAndTheSwing) {
  state.lineTopX = 51;
  state.lineTopY = 2;
  state.lineBottomX = 24;
  state.lineSwing = -4;
  for (int phase = 0; phase <= 11; ++phase) {
    SCOPED_TRACE(phaseName(static_cast<P>(phase)));
    state.shownState = static_cast<P>(phase);
    RecordingLine line;
    painter.drawFishingLine(state, line);
    const std::vector<std::string> shown = {"show", "x1 51", "y1 2", "x2 20"};
    const std::vector<std::string> hidden = {"hide"};
    EXPECT_EQ(line.calls, phase >= 8 ? hidden : shown);
  }
}

// The surf's swing shows one tick late: drawn before the surf stage writes
// it, the lower end stands 2 left for 50..54, 4 left for 55..64, 2 left for
// 65..67, and back in place at the next 0.
TEST_F(ScenePainterTest, SurfSwingShowsOneTickLate) {
  state.shownState = P::Idle;
  state.lineBottomX = 24;
  std::vector<int> offsets;
  for (int tick = 0; tick < 69; ++tick) {
    RecordingLine line;
    painter.drawFishingLine(state, line);
    offsets.push_back(std::stoi(line.calls.back().substr(3)) - 24);
    painter.animateAmbient(state);
  }
  for (int t = 0; t < 69; ++t) {
    const int want = t >= 50 && t <= 54   ? -2
                     : t >= 55 && t <= 64 ? -4
                     : t >= 65 && t <= 67 ? -2
                                          : 0;
    EXPECT_EQ(offsets[static_cast<size_t>(t)], want) << "t=" << t;
  }
}

}  // namespace
}  // namespace pelorin
