#pragma once

#include <cstdint>

namespace game {

/// The game-state machine's states. The numbers are part of the GUI's mapping to panels.
enum class GameState : std::int32_t {
    SplashScreen = 0,  // only the initial value; never entered
    Settings = 1,
    PreGameplay = 2,
    Gameplay = 3,
    PostGameplay = 4,
    Pause = 5,
    Menu = 6,
    GameOverWin = 7,
    GameOverLose = 8,
};

}  // namespace game
