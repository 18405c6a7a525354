/*
 * Exercises the table that ties layer names to numbers and the bit masks built from it. The table
 * is reached through static calls and outlives a single test, so names given here are visible to
 * later tests in the same process until they are replaced with an empty string.
 */
#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "engine/physics/LayerMask.h"

using namespace engine;

// The engine names no layer of its own: the game names its layers at its start.
TEST(LayerMask, NamedLayersBuildMasks) {
    EXPECT_EQ(LayerMask::LayerToName(12), "") << "a layer is unnamed until named";
    EXPECT_EQ(LayerMask::GetMask({"Twelve"}), 0);
    // name, layer
    const std::pair<const char*, int> named[] = {{"Twelve", 12}, {"Thirteen", 13}, {"Twenty", 20}};
    for (const auto& [name, layer] : named) LayerMask::SetLayerName(layer, name);
    for (const auto& [name, layer] : named) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
        // Bit n stands for layer n: 12 gives 4096.
        EXPECT_EQ(LayerMask::GetMask({name}), 1 << layer) << name;
    }
    EXPECT_EQ(LayerMask::GetMask({"Twelve", "Twenty"}), (1 << 12) | (1 << 20));
    // Unnamed layers read back as "", so a plain search for "" would wrongly find one of them.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "the unnamed layers are not found by \"\"";
    for (const auto& [name, layer] : named) LayerMask::SetLayerName(layer, "");
    EXPECT_EQ(LayerMask::NameToLayer("Twelve"), -1);
}

TEST(LayerMask, UnknownNamesAddNothingAndBadLayersAreRefused) {
    LayerMask::SetLayerName(6, "Ground");
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    // An unknown name is skipped without spoiling the rest: the result is 64, from layer 6 alone.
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
    // The top layer lands on the sign bit, so this mask is a negative int; code testing a mask
    // must compare with zero, not ask whether it is greater.
    EXPECT_EQ(LayerMask::GetMask({"Scratch"}), int(1u << 31));
    LayerMask::SetLayerName(31, "");
}
