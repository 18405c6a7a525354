// Components look things up in their own scene, not in whichever scene is the newest: with two
// scenes alive, the older one's components still find the older one's objects.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "game/content/LevelFraming.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/core/SingletonBehaviour.h"
#include "game/core/Tags.h"
#include "game/movement/FollowGO.h"

namespace {

engine::GameObject* addPlayer(engine::Scene& scene) {
    engine::GameObject* player = scene.CreateGameObject("Stickman");
    player->tag = game::Tags::PLAYER;
    return player;
}

engine::VirtualCamera* addRig(engine::Scene& scene) {
    return scene.CreateGameObject(game::ObjectNames::CAMERA_RIG)
        ->AddComponent<engine::VirtualCamera>();
}

// Records what the lookup by scene returns during the component's own Awake, so a test can check
// that the instance can already be found at that moment.
class Lonely final : public engine::Behaviour<Lonely, game::SingletonBehaviour<Lonely>> {
public:
    void Awake() override { seenInAwake = instance(*scene()); }
    Lonely* seenInAwake = nullptr;
};

}  // namespace

TEST(OwnScene, TheCameraOfTheOlderSceneFollowsThatScenesCharacter) {
    engine::Scene older("Older");
    engine::GameObject* mine = addPlayer(older);
    auto* follow = older.CreateGameObject("Main Camera")->AddComponent<game::FollowGO>();
    engine::Scene newer("Newer");
    addPlayer(newer);
    // Guards the test's premise: if the older scene were the active one, a lookup through the
    // active scene would find the right player too and prove nothing.
    ASSERT_EQ(&engine::Scene::active(), &newer);

    follow->FindPlayerOnScene();
    EXPECT_EQ(follow->followGO.get(), mine);
}

TEST(OwnScene, ALevelOfTheOlderSceneFramesThatScenesCamera) {
    engine::Scene older("Older");
    engine::VirtualCamera* mine = addRig(older);
    engine::GameObject* level = older.CreateTemplate("Level");
    // Set on the template before it is instantiated; the copy carries 12 by 9 and applies it in
    // its Awake.
    level->AddComponent<game::LevelFraming>()->size = {12.0f, 9.0f};
    engine::Scene newer("Newer");
    engine::VirtualCamera* theirs = addRig(newer);
    // Copied by value before the level wakes, since theirs points to the live camera and would
    // show a changed size on both sides of the comparison.
    const engine::Vector2 untouched = theirs->framedSize;

    older.Instantiate(*level);  // Awake of the copy
    EXPECT_EQ(mine->framedSize.x, 12.0f);
    EXPECT_EQ(mine->framedSize.y, 9.0f);
    EXPECT_EQ(theirs->framedSize.x, untouched.x);
    EXPECT_EQ(theirs->framedSize.y, untouched.y);
}

TEST(OwnScene, EachSceneKeepsItsOwnSingletonAndConfiguration) {
    engine::Scene older("Older");
    engine::Scene newer("Newer");
    // The newer scene's instance is made first, so one already exists when the older scene's Awake
    // runs; a single slot shared by both scenes could hand back the wrong one.
    Lonely* theirs = newer.CreateGameObject("Theirs")->AddComponent<Lonely>();
    Lonely* mine = older.CreateGameObject("Mine")->AddComponent<Lonely>();
    EXPECT_EQ(mine->seenInAwake, mine);
    EXPECT_EQ(Lonely::instance(older), mine);
    EXPECT_EQ(Lonely::instance(newer), theirs);
    // Asked again after the newer scene, because an answer remembered from the last scene asked
    // would show up only here.
    EXPECT_EQ(Lonely::instance(older), mine);

    // Asked in turn, each scene keeps the asset it loaded instead of reading a new one.
    const game::GameplayConfiguration* a = game::GameplayConfiguration::instance(older);
    const game::GameplayConfiguration* b = game::GameplayConfiguration::instance(newer);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Different pointers show that the scenes do not share one asset; the two checks after it show
    // that asking the other scene in between replaces neither.
    EXPECT_NE(a, b);
    EXPECT_EQ(game::GameplayConfiguration::instance(older), a);
    EXPECT_EQ(game::GameplayConfiguration::instance(newer), b);
    // The one object counted is "Mine"; loading the configuration has added none.
    EXPECT_EQ(older.objectCount(), 1u);  // the stores hold templates only
}
