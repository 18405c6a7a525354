#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/outcome/CloneOnCollision.h"
#include "scenarios/LevelPlay.h"

using testing_support::LevelPlay;

// A ball clones itself on touching a clone ball, counted by the spawner: a ball the spawner made
// under its own object, and one made anywhere else, which finds the spawner by its tag.
TEST(CloneOnCollision, ABallFindsItsSpawnerWhereverItWasMade) {
    LevelPlay play(
        "title fixture\nbricks 10\nmap\n"
        "~~~~~~~~~\n"
        "~WWS..WW~\n"
        "~W.....W~\n"
        "~W.....W~\n"
        "~WWWWWWW~\n"
        "~~~~~~~~~\n");
    play.Start();
    ASSERT_TRUE(play.Swipe('E'));
    ASSERT_TRUE(play.RunUntil([&] { return play.spawner().howManyBallsSpawned > 0; }, 5.0));
    game::CloneBalls& spawner = play.spawner();
    engine::GameObject* other = spawner.transform()->GetChild(0)->gameObject();
    // Clones high above the floor: only the test's balls are made up there.
    auto highClones = [&] {
        int n = 0;
        for (int i = 0; i < spawner.transform()->childCount(); ++i) {
            const engine::Transform* t = spawner.transform()->GetChild(i);
            if (t->gameObject()->name == "KulkaPoKolizji" && t->position().y > 3.0f) ++n;
        }
        return n;
    };
    for (const bool underSpawner : {true, false}) {
        SCOPED_TRACE(underSpawner ? "made under the spawner" : "made at the scene's root");
        engine::GameObject* ball = play.scene.Instantiate(
            *spawner.sphereToSpawn, {0, 5, 0}, engine::Quaternion::identity(),
            underSpawner ? spawner.transform() : nullptr);
        const int before = highClones();
        engine::Collision touch;
        touch.gameObject = other;
        touch.collider = other->GetComponent<engine::Collider>();
        ball->GetComponent<game::CloneOnCollision>()->OnCollisionEnter(touch);
        play.Seconds(0.1);
        EXPECT_EQ(highClones(), before + 1);
        play.scene.DestroyImmediate(ball);
    }
}
