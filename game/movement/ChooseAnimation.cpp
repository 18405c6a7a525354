/*
 * Maps an animation id to a state name and plays it on the animator, unless a final animation has
 * locked the choice.
 */
#include "game/movement/ChooseAnimation.h"

namespace game {

void ChooseAnimation::PlayAnimation(Animation animation) {
    const char* state = nullptr;
    switch (animation) {
        case Animation::Idle:
            state = kIdle;
            break;
        case Animation::Skateboarding:
            state = kSkateboarding;
            break;
        case Animation::Stumbling:
            state = kStumbling;
            break;
        case Animation::Death:
            // Set even without an animator. Death and Win do not test the lock themselves, so a
            // later one still replaces an earlier one.
            cannotPlayDifferentAnimation = true;
            if (animator) animator->Play(kDeath);
            return;
        case Animation::Win:
            cannotPlayDifferentAnimation = true;
            if (animator) animator->Play(kWin);
            return;
        default:
            return;
    }
    if (!cannotPlayDifferentAnimation && animator) animator->Play(state);
}

}  // namespace game
