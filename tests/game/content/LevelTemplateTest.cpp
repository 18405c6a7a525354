#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"

// The renderer takes the ground (no contact shade on it, the sea's shore around it) from the
// meshes the level marks: every floor tile and nothing else, not the obstacles, the pre-laid
// wall, the character or the sea.
TEST(LevelTemplate, ExactlyTheFloorTilesAreMarkedAsGround) {
    engine::Scene scene;
    const game::LevelFile level = game::LevelFile::Parse(
        "title Ground\nbricks 5\nmap\n~~~~~~\n~S.#.~\n~.W..~\n~~~~~~\n", "ground.txt");
    engine::GameObject* root = game::BuildLevelTemplate(scene, level);
    int tiles = 0, others = 0;
    for (const engine::MeshRenderer* mr :
         root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (mr->gameObject()->name == "Floor") {
            ++tiles;
            EXPECT_TRUE(mr->ground);
        } else {
            ++others;
            EXPECT_FALSE(mr->ground) << mr->gameObject()->name;
        }
    }
    EXPECT_EQ(tiles, 8);
    EXPECT_GE(others, 4);  // the obstacle, the wall piece, the character, the sea
}
