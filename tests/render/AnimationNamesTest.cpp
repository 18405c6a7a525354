// The renderer poses the character by the name of its animation state, and takes it for riding
// its tower while that name is the skateboarding one. The renderer may not include the game, so
// it keeps the names itself: this test ties them, so that a rename on one side fails here instead
// of leaving the character standing idle.
#include <gtest/gtest.h>

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/movement/ChooseAnimation.h"
#include "render/StickFigurePose.h"

using S = render::StickFigureStates;

TEST(AnimationNames, EveryAnimationTheGamePlaysIsAStateTheRendererPoses) {
    engine::Scene scene;
    engine::GameObject* figure = scene.CreateGameObject("Figure");
    auto* animator = figure->AddComponent<engine::Animator>();
    constexpr const char* kElsewhere = "Elsewhere";  // played before each case, so each one moves
    for (const char* state :
         {S::kIdle, S::kSkateboarding, S::kStumbling, S::kDeath, S::kVictoryDance, kElsewhere})
        animator->AddState(state, 1.0f, true);
    auto* choose = figure->AddComponent<game::ChooseAnimation>();
    choose->animator = animator;

    // what the game plays, the state the renderer poses for it
    const std::pair<game::Animation, const char*> cases[] = {
        {game::Animation::Idle, S::kIdle},
        {game::Animation::Skateboarding, S::kSkateboarding},
        {game::Animation::Stumbling, S::kStumbling},
        {game::Animation::Death, S::kDeath},
        {game::Animation::Win, S::kVictoryDance},
    };
    for (const auto& [animation, state] : cases) {
        animator->Play(kElsewhere);
        choose->cannotPlayDifferentAnimation = false;  // Death and Win lock the others out
        choose->PlayAnimation(animation);
        EXPECT_EQ(animator->currentState(), state) << static_cast<int>(animation);
    }
}
