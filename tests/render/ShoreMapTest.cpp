/*
 * Checks the shore map's distance bytes by turning them back into world units around one small
 * island, then its limits with no land and a very large area.
 */
#include "render/ShoreMap.h"

#include <gtest/gtest.h>

namespace {

using render::ShoreMap;

TEST(ShoreMap, DistanceGrowsFromTheIslandAndSaturatesAtTheRange) {
    // A 4 x 2 island in a 20 x 20 sea.
    const ShoreMap::Area area{0, 0, 20, 20};
    const std::vector<render::DrawList::Footprint> land{{8, 9, 12, 11}};
    int w = 0, h = 0;
    const std::vector<uint8_t> d = ShoreMap::Compute(area, land, w, h);
    // 20 units at 4 texels each make 80 a side.
    ASSERT_EQ(w, 80);
    ASSERT_EQ(h, 80);
    auto at = [&](float x, float z) {
        const int i = static_cast<int>(x * ShoreMap::kTexelsPerUnit);
        const int j = static_cast<int>(z * ShoreMap::kTexelsPerUnit);
        // Rows run along z, and byte 255 stands for kRange; x and z need no offset because the
        // area starts at 0.
        return d[static_cast<size_t>(j * w + i)] / 255.0f * ShoreMap::kRange;
    };
    EXPECT_EQ(at(10, 10), 0.0f);             // on land
    // x = 13 reads texel 52, which spans 13 to 13.25, hence the loose tolerance.
    EXPECT_NEAR(at(13.0f, 10), 1.0f, 0.2f);  // a unit off the east shore
    EXPECT_NEAR(at(10, 13.0f), 2.0f, 0.2f);  // two off the north shore
    EXPECT_LT(at(12.6f, 10), at(13.6f, 10));
    EXPECT_FLOAT_EQ(at(1, 1), ShoreMap::kRange);  // open sea
}

TEST(ShoreMap, NoIslandIsOpenSeaAndHugeAreasAreCapped) {
    int w = 0, h = 0;
    // 1000 units at 4 texels each would need 4000 a side, so the cap decides the size.
    const auto d = ShoreMap::Compute({-500, -500, 500, 500}, {}, w, h);
    EXPECT_EQ(w, ShoreMap::kMaxTexels);
    EXPECT_EQ(h, ShoreMap::kMaxTexels);
    for (uint8_t v : d) ASSERT_EQ(v, 255);
}

}  // namespace
