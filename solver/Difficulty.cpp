#include "solver/Difficulty.h"

#include <algorithm>
#include <cmath>

namespace solver {

namespace {

double tenth(double points) {
    return std::round(points * 10.0) / 10.0;
}

// Whether the level is lost for want of its pre-laid pieces: played on floor instead, with the
// same bricks, it has no solution (or none the search finds within its limit).
bool needsPrelaid(const game::LevelFile& level, SolveLimits limits) {
    game::LevelFile bare = level;
    bool any = false;
    for (std::string& row : bare.rows)
        for (char& c : row)
            if (c == static_cast<char>(game::LevelFile::Cell::Wall)) {
                c = static_cast<char>(game::LevelFile::Cell::Floor);
                any = true;
            }
    if (!any) return false;
    limits.exploreAll = false;
    return !Solve(bare, limits).solvable;
}

}  // namespace

std::optional<Difficulty> Grade(const game::LevelFile& level, const SolveResult& result,
                                const SolveLimits& limits) {
    if (!result.solvable) return std::nullopt;
    const double par = static_cast<double>(result.swipes.size());
    // The start and every position the solution passes through before its closing slide.
    const double offLine = static_cast<double>(result.states) - par;
    const int spare = level.bricks - result.bricksUsed;
    Difficulty d;
    d.par = tenth(10.0 * par);
    d.positions = tenth(4.0 * std::log2(1.0 + std::max(0.0, offLine)));
    d.deadEnds = tenth(3.0 * std::log2(1.0 + static_cast<double>(result.deadEnds)) +
                       (result.nearestDeadEnd >= 1 && result.nearestDeadEnd <= 3 ? 2.0 : 0.0));
    d.tightBricks = tenth(6.0 / (1.0 + std::max(0, spare)));
    d.prelaid = needsPrelaid(level, limits) ? 4.0 : 0.0;
    d.score = tenth(d.par + d.positions + d.deadEnds + d.tightBricks + d.prelaid);
    return d;
}

}  // namespace solver
