#pragma once

#include "game/core/LevelAdvisor.h"

namespace app {

/// The game's advisor worked by the solver: the hint is the next swipe of the solver's shortest
/// win from where the level stands, the par the length of its shortest solution. Each answer is
/// a breadth-first search of well under a millisecond on every shipped level.
class SolverAdvisor final : public game::LevelAdvisor {
public:
    int Par(const game::LevelFile& level) override;
    std::optional<game::SwipeHint> Hint(const game::LevelFile& level,
                                        const game::LevelPosition& now) override;
    bool HasDeadEnd(const game::LevelFile& level) override;

    /// Installs one for the game, unless one is installed already.
    static void InstallForTheGame();
};

}  // namespace app
