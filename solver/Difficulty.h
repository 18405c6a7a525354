#pragma once

#include <optional>

#include "game/content/LevelFile.h"
#include "solver/Solver.h"

namespace solver {

/// How hard a level plays, in points, from what the solver measures: about ten points a swipe.
/// `score` is the sum of the terms, each rounded to a tenth of a point.
struct Difficulty {
    /// 10 for every swipe of the shortest solution.
    double par = 0;
    /// 4 x log2(1 + positions off the solution's line): every doubling of the room to go wrong.
    double positions = 0;
    /// 3 x log2(1 + dead ends), and 2 more when one lies within three swipes of the start: a
    /// tempting wrong way that only an undo gets out of.
    double deadEnds = 0;
    /// 6 / (1 + bricks to spare over the solution): a tight tower leaves no slide to waste.
    double tightBricks = 0;
    /// 4 when the level cannot be won with its bricks without its pre-laid pieces.
    double prelaid = 0;
    double score = 0;
};

/// The difficulty of a solved level (nothing without a solution). `result` is the level's full
/// search (every reachable position, as SolveLimits' default explores); the pre-laid term
/// searches the level once more without its pre-laid pieces, within `limits`' states.
std::optional<Difficulty> Grade(const game::LevelFile& level, const SolveResult& result,
                                const SolveLimits& limits = {});

}  // namespace solver
