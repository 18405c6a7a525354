#pragma once

#include "engine/anim/Animator.h"
#include "game/movement/Animation.h"

namespace game {

/// The one place through which the game changes the character's animation. The renderer poses the
/// character by these state names (render/StickFigurePose.h; a test ties the two).
class ChooseAnimation final : public engine::Behaviour<ChooseAnimation> {
public:
    static constexpr const char* kIdle = "metarig|Idle";
    static constexpr const char* kSkateboarding = "Skateboarding";
    static constexpr const char* kStumbling = "Stickman_Stumbling";
    static constexpr const char* kDeath = "Death";
    static constexpr const char* kWin = "Stickman_Victory_Dance";

    /// The character's animation state machine (designer-set).
    engine::Ref<engine::Animator> animator;
    bool cannotPlayDifferentAnimation = false;

    void Awake() override { cannotPlayDifferentAnimation = false; }
    void PlayAnimation(Animation animation);
    void RemapReferences(const engine::ObjectRemap& remap) override { animator = remap(animator); }
};

}  // namespace game
