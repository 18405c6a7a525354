#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "game/core/Layers.h"

using game::Layers;

// Objects are tested by layer number and rays masked by layer name: once the game has named its
// layers, both must mean one layer.
TEST(Layers, NamesAndNumbersNameTheSameEngineLayers) {
    Layers::Register();
    const std::pair<const char*, int> layers[] = {
        {Layers::DEFAULT, Layers::DEFAULT_INT},
        {Layers::TRANSPARENT_FX, Layers::TRANSPARENT_FX_INT},
        {Layers::IGNORE_RAYCAST, Layers::IGNORE_RAYCAST_INT},
        {Layers::WATER, Layers::WATER_INT},
        {Layers::UI, Layers::UI_INT},
        {Layers::GROUND, Layers::GROUND_INT},
        {Layers::WALL, Layers::WALL_INT},
        {Layers::PLAYER, Layers::PLAYER_INT},
        {Layers::OBSTACLE, Layers::OBSTACLE_INT},
        {Layers::BORDERS_OF_MAP, Layers::BORDERS_OF_MAP_INT},
    };
    for (const auto& [name, number] : layers) {
        EXPECT_EQ(engine::LayerMask::NameToLayer(name), number) << name;
        EXPECT_EQ(engine::LayerMask::GetMask({name}), 1 << number) << name;
    }
    EXPECT_EQ(engine::LayerMask::GetMask({Layers::OBSTACLE, Layers::WALL, Layers::BORDERS_OF_MAP}),
              (1 << 9) | (1 << 7) | (1 << 10));
}
