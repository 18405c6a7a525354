#pragma once

#include <string>
#include <vector>

#include "game/content/LevelFile.h"
#include "solver/Solver.h"

namespace solver {

/// The rules a shipped level keeps, so that it plays well on a phone: the level-set test holds
/// every listed level to them and the generator every candidate.
struct DesignRules {
    /// The whole map, void margin included, fits a portrait screen: levels 1 to 19 on at most
    /// 11 x 17 cells, the later ones on at most 14 x 21.
    static constexpr int kLaterLevelsFrom = 20;
    static constexpr int kEarlyColumns = 11, kEarlyRows = 17;
    static constexpr int kLaterColumns = 14, kLaterRows = 21;
    /// Each ball is a rigid body.
    static constexpr int kMaxBalls = 300;
    /// Balls 0.5 across, one layer on a cell of floor.
    static constexpr int kBallsPerCell = 4;
    /// A dead end this many swipes from the start or nearer is a trap the player meets early.
    static constexpr int kTrapDepth = 3;

    /// Whether a dead end lies one to kTrapDepth swipes from the start.
    static bool HasTrap(const SolveResult& result) {
        return result.deadEnds > 0 && result.nearestDeadEnd >= 1 &&
               result.nearestDeadEnd <= kTrapDepth;
    }
};

/// What keeps `level`, as the `number`th of the list (from 1), from the rules, one message per
/// rule broken ("14 x 22 cells: level 20 and on may have at most 14 x 21"); empty when it keeps
/// them all. `result` is the level's search with the default limits. The rules: the map fits the
/// screen; the solver solves it within its limit; the first level in one swipe and every other in
/// more; 1 to kMaxBalls balls; the balls pour inside the loop, into a region with room for them;
/// no slide that stays in play stops on a cell without floor.
std::vector<std::string> DesignProblems(const game::LevelFile& level, const SolveResult& result,
                                        int number);

}  // namespace solver
