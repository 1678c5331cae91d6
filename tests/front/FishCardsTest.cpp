#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "front/pictures/FishCards.h"
#include "front/pictures/PictureAssets.h"

namespace pelorin {
namespace {

// Every card comes whole from its cell of the sheet; its silhouette keeps the
// frame, shows inside it only the dark shape and the dimmed background, and
// leaves nothing of the lettering: the rows under the drawing are background.
TEST(FishCards, SilhouetteHidesWhatTheCardTells) {
  const PictureSet set = loadPictureSet();
  const Picture& sheet = set.fishCardSheet;
  for (int fish = 0; fish < 16; ++fish) {
    SCOPED_TRACE(fish);
    const Picture card = fishCardPicture(sheet, fish);
    ASSERT_EQ(card.width, 144);
    ASSERT_EQ(card.height, 136);
    const int left = 144 * (fish % 4), top = 136 * (fish / 4);
    EXPECT_EQ(card.pixel(70, 50), sheet.pixel(left + 70, top + 50) | 0xFF000000u);

    const Picture shape = cardSilhouette(card);
    ASSERT_EQ(shape.width, 144);
    std::set<std::uint32_t> inside, lettering;
    for (int y = 1; y < 134; ++y) {
      for (int x = 1; x < 142; ++x) (y < 102 ? inside : lettering).insert(shape.pixel(x, y));
    }
    EXPECT_EQ(inside.size(), 2u);
    EXPECT_EQ(lettering.size(), 1u);
    EXPECT_TRUE(inside.count(*lettering.begin()));
    for (int x = 0; x < 144; ++x) {
      EXPECT_EQ(shape.pixel(x, 0), card.pixel(x, 0));
      EXPECT_EQ(shape.pixel(x, 135), card.pixel(x, 135));
    }
  }
  EXPECT_EQ(fishCardPicture(Picture{}, 3).width, 0);
  EXPECT_EQ(cardSilhouette(Picture{}).width, 0);
}

}  // namespace
}  // namespace pelorin
