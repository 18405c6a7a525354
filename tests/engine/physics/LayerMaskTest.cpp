#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "engine/physics/LayerMask.h"

using namespace engine;

TEST(LayerMask, PresetLayersAreNamedAndBuildMasks) {
    // name, layer
    const std::pair<const char*, int> presets[] = {
        {"Default", 0},  {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},       {"Ground", 6},        {"Wall", 7},           {"Player", 8},
        {"Obstacle", 9}, {"BordersOfMap", 10},
    };
    for (const auto& [name, layer] : presets) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
        EXPECT_EQ(LayerMask::GetMask({name}), 1 << layer) << name;
    }
    EXPECT_EQ(LayerMask::GetMask({"Obstacle", "Wall", "BordersOfMap"}),
              (1 << 9) | (1 << 7) | (1 << 10));
    EXPECT_EQ(LayerMask::LayerToName(3), "") << "layer 3 has no name";
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "the unnamed layers are not found by \"\"";
}

TEST(LayerMask, UnknownNamesAddNothingAndBadLayersAreRefused) {
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    EXPECT_EQ(LayerMask::GetMask({"Nope", "Ground"}), 1 << 6);
    EXPECT_EQ(LayerMask::NameToLayer("ground"), -1) << "names are case-sensitive";
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");

    LogCapture log;
    LayerMask::SetLayerName(40, "Far");
    EXPECT_TRUE(
        log.contains(LogLevel::Warning,
                     "LayerMask::SetLayerName(): layer 40 is outside 0 to 31; nothing was named"));
    EXPECT_EQ(LayerMask::NameToLayer("Far"), -1);

    LayerMask::SetLayerName(31, "Scratch");
    EXPECT_EQ(LayerMask::NameToLayer("Scratch"), 31);
    EXPECT_EQ(LayerMask::GetMask({"Scratch"}), int(1u << 31));
    LayerMask::SetLayerName(31, "");
}
