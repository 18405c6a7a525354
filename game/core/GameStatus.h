#pragma once

#include <string>

#include "game/core/GameState.h"
#include "game/core/LossReason.h"

namespace engine {
class Scene;
}

namespace game {

/// What the game shows at one moment, for whoever watches it from outside: the front ends, the
/// tools and the test fixtures read this instead of the components' fields.
struct GameStatus {
    GameState state = GameState::SplashScreen;
    /// The level's entry in the progress (from 0; the list is played modulo its length): the
    /// furthest level reached.
    int level = 0;
    /// The entry of the level being played (from 0), and its title.
    int playedLevel = 0;
    std::string title;
    /// The swipe reader takes a swipe now: in play, with the tower standing under the character.
    bool readsSwipe = false;
    /// A closing slide was made: the balls are still pouring in and the level will be won.
    bool winUnderway = false;
    /// The whole tower stands on its target, its top brick's last move done (true for an empty
    /// tower, false once the character is gone).
    bool towerSettled = false;
    /// The character's bricks; 0 once it is gone.
    int bricksLeft = 0;
    /// The balls the closed wall holds (0 until it closes), and those spawned so far.
    int ballsTrapped = 0;
    int ballsSpawned = 0;
    /// The slides planned on this level.
    int slides = 0;
    /// Why the level was lost (None unless it was); the stars of its win and the par they were
    /// measured against (0 unless it was won).
    LossReason loss = LossReason::None;
    int stars = 0;
    int par = 0;
    /// The back key has nothing left to do in the game: the menu is all there is on screen (the
    /// web page lets the browser's back leave the page then).
    bool backLeaves = false;

    bool over() const { return Over(state); }
    static bool Over(GameState state) {
        return state == GameState::GameOverWin || state == GameState::GameOverLose;
    }

    /// The status of the game played in `scene`.
    static GameStatus Of(engine::Scene& scene);
    /// Its state alone, without the walks of the scene the rest takes: for a check made every
    /// frame.
    static GameState StateOf(engine::Scene& scene);
    /// Whether a swipe is read now, alone: for a check made every frame.
    static bool ReadsSwipe(engine::Scene& scene);
};

}  // namespace game
