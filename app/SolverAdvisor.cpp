/*
 * Answers the game's questions about a level by translating its types into the solver's and
 * searching afresh on each call, with no state kept in between. Map cells become single indices,
 * and swipes turn into directions by their shared numbering.
 */
#include "app/SolverAdvisor.h"

#include "game/content/LevelFile.h"
#include "solver/Board.h"
#include "solver/Hint.h"
#include "solver/Solver.h"

namespace app {

namespace {

solver::SolveLimits firstWin() {
    solver::SolveLimits limits;
    limits.exploreAll = false;
    return limits;
}

// Hint casts a swipe straight to a direction, so a reordering of either enum must stop the build.
static_assert(static_cast<int>(solver::Swipe::North) == static_cast<int>(game::Direction::North) &&
              static_cast<int>(solver::Swipe::East) == static_cast<int>(game::Direction::East) &&
              static_cast<int>(solver::Swipe::West) == static_cast<int>(game::Direction::West) &&
              static_cast<int>(solver::Swipe::South) == static_cast<int>(game::Direction::South));

// Cells are numbered row by row: on a board 5 wide, row 2, column 3 is 2 * 5 + 3 = 13.
int cellOf(const solver::Board& board, const game::MapCell& c) {
    return c.row * board.width() + c.column;
}

}  // namespace

int SolverAdvisor::Par(const game::LevelFile& level) {
    const solver::SolveResult r = solver::Solve(level, firstWin());
    // 0 tells the caller that no solution was found.
    return r.solvable ? static_cast<int>(r.swipes.size()) : 0;
}

std::optional<game::SwipeHint> SolverAdvisor::Hint(const game::LevelFile& level,
                                                   const game::LevelPosition& now) {
    const solver::Board board(level);
    if (!level.inside(now.at.column, now.at.row)) return std::nullopt;
    solver::Position position{cellOf(board, now.at), solver::WallBits(board.cells()),
                              now.bricksLeft};
    // Cells off the map are dropped because their index would name another cell: with width 5,
    // column 5 of row 2 gives 15, which is row 3, column 0.
    for (const game::MapCell& c : now.wall)
        if (level.inside(c.column, c.row)) position.walls.set(cellOf(board, c));
    std::vector<int> starts;
    for (const game::MapCell& c : now.slideStarts)
        if (level.inside(c.column, c.row)) starts.push_back(cellOf(board, c));
    const std::optional<solver::Hint> hint = solver::NextSwipe(board, position, starts);
    if (!hint) return std::nullopt;
    return game::SwipeHint{static_cast<game::Direction>(hint->swipe), hint->undo};
}

bool SolverAdvisor::HasDeadEnd(const game::LevelFile& level) {
    // Does not use firstWin(), since a search that ends at a win could miss dead ends.
    return solver::Solve(level).deadEnds > 0;
}

void SolverAdvisor::InstallForTheGame() {
    if (!game::LevelAdvisor::Get()) game::LevelAdvisor::Install(std::make_unique<SolverAdvisor>());
}

}  // namespace app
