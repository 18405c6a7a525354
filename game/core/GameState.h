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

inline const char* ToString(GameState s) {
    switch (s) {
        case GameState::SplashScreen:
            return "SplashScreen";
        case GameState::Settings:
            return "Settings";
        case GameState::PreGameplay:
            return "PreGameplay";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::PostGameplay:
            return "PostGameplay";
        case GameState::Pause:
            return "Pause";
        case GameState::Menu:
            return "Menu";
        case GameState::GameOverWin:
            return "GameOverWin";
        case GameState::GameOverLose:
            return "GameOverLose";
    }
    return "?";
}

}  // namespace game
