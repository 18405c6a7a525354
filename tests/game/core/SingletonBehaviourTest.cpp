/*
 * Checks how a component type finds its instance in a scene: instance() returns an active
 * component of the type, or makes an object to carry one when the scene has none. Lonely notes
 * what instance() gave during its own Awake, which shows that the lookup already works at that
 * point.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/core/SingletonBehaviour.h"

namespace {

class Lonely final : public engine::Behaviour<Lonely, game::SingletonBehaviour<Lonely>> {
public:
    void Awake() override { seenInAwake = instance(); }
    Lonely* seenInAwake = nullptr;
};

}  // namespace

TEST(SingletonBehaviour, FindsTheFirstActiveComponentOfItsType) {
    engine::Scene scene;
    engine::GameObject* off = scene.CreateGameObject("Off");
    // Made first but inactive, so the lookup has to pass over it.
    off->SetActive(false);
    off->AddComponent<Lonely>();
    engine::GameObject* on = scene.CreateGameObject("On");
    Lonely* active = on->AddComponent<Lonely>();
    Lonely* later = scene.CreateGameObject("Later")->AddComponent<Lonely>();
    EXPECT_EQ(Lonely::instance(), active);
    EXPECT_EQ(later->seenInAwake, active);
    // Three objects, the ones made above: no emergency object was added.
    EXPECT_EQ(scene.objectCount(), 3u);
}

TEST(SingletonBehaviour, WithoutOneCreatesAnEmergencyObjectAndEachSceneBindsItsOwn) {
    Lonely* first = nullptr;
    {
        engine::Scene scene;
        first = Lonely::instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->gameObject()->name, "Lonely_EMERGENCY_SINGLETON");
        // The new component's Awake already read the same instance.
        EXPECT_EQ(first->seenInAwake, first);
        EXPECT_EQ(Lonely::instance(), first);
        EXPECT_EQ(scene.objectCount(), 1u);
    }
    // The first scene is gone and its component with it, so the lookup must not hand out the old
    // pointer.
    engine::Scene next;
    Lonely* mine = next.CreateGameObject("Mine")->AddComponent<Lonely>();
    EXPECT_EQ(Lonely::instance(), mine);

    // A destroyed instance is looked up again.
    next.DestroyImmediate(mine->gameObject());
    Lonely* again = Lonely::instance();
    EXPECT_EQ(again->gameObject()->name, "Lonely_EMERGENCY_SINGLETON");
}
