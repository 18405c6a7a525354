#include "solver/DesignRules.h"

namespace solver {

std::vector<std::string> DesignProblems(const game::LevelFile& level, const SolveResult& result,
                                        int number) {
    std::vector<std::string> problems;
    const bool early = number < DesignRules::kLaterLevelsFrom;
    const int columns = early ? DesignRules::kEarlyColumns : DesignRules::kLaterColumns;
    const int rows = early ? DesignRules::kEarlyRows : DesignRules::kLaterRows;
    if (level.width > columns || level.height > rows)
        problems.push_back(
            std::to_string(level.width) + " x " + std::to_string(level.height) + " cells: " +
            (early ? "levels 1 to " + std::to_string(DesignRules::kLaterLevelsFrom - 1)
                   : "level " + std::to_string(DesignRules::kLaterLevelsFrom) + " and on") +
            " may have at most " + std::to_string(columns) + " x " + std::to_string(rows));

    // A tower gliding over a hole, or bricks laid on nothing, would not match what the level
    // shows: holes only ever swallow a slide that falls.
    if (result.voidCrossings > 0)
        problems.push_back(std::to_string(result.voidCrossings) +
                           " slides stop on a cell without floor");
    if (result.limitHit) problems.push_back("the search hit its state limit");
    if (!result.solvable) {
        if (!result.limitHit) problems.push_back("no solution");
        return problems;
    }
    const size_t par = result.swipes.size();
    if (number == 1 && par != 1)
        problems.push_back("the first level is solved by one swipe, not " + std::to_string(par));
    if (number != 1 && par < 2) problems.push_back("solved by one swipe");
    if (result.ballsTrapped <= 0) problems.push_back("the wall traps no ball");
    if (result.ballsTrapped > DesignRules::kMaxBalls)
        problems.push_back(std::to_string(result.ballsTrapped) + " balls: at most " +
                           std::to_string(DesignRules::kMaxBalls));
    // The balls pour at the centre of the wall's extent: that must be inside the enclosure, and
    // the enclosure must have room for them, or they spill over the island.
    if (!result.pourInside)
        problems.push_back("the balls pour outside the wall");
    else if (result.interiorCells * DesignRules::kBallsPerCell < result.ballsTrapped)
        problems.push_back(std::to_string(result.interiorCells) + " cells cannot hold " +
                           std::to_string(result.ballsTrapped) + " balls");
    return problems;
}

}  // namespace solver
