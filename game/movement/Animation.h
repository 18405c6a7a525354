#pragma once

namespace game {

/// The character's animations; Death and Win lock out the others for the rest of the level.
enum class Animation : int { Idle = 0, Skateboarding = 1, Stumbling = 2, Death = 3, Win = 4 };

}  // namespace game
