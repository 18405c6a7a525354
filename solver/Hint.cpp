#include "solver/Hint.h"

namespace solver {

namespace {

// The swipe from `from` straight towards `to` on the same row or column.
Swipe towards(const Board& board, int from, int to) {
    if (board.row(from) == board.row(to))
        return board.column(to) > board.column(from) ? Swipe::East : Swipe::West;
    return board.row(to) > board.row(from) ? Swipe::South : Swipe::North;
}

// The position an undo leaves: back on `start`, the slide's bricks picked up again (they lie from
// its start up to the cell before the one it ended on).
Position undone(const Board& board, const Position& now, int start) {
    Position back{start, now.walls, now.bricksLeft};
    const Swipe slide = towards(board, start, now.cell);
    for (int cell = start; cell >= 0 && cell != now.cell; cell = board.Next(cell, slide))
        if (back.walls.test(cell)) {
            back.walls.reset(cell);
            ++back.bricksLeft;
        }
    return back;
}

}  // namespace

std::optional<Hint> NextSwipe(const Board& board, const Position& now,
                              const std::vector<int>& slideStarts) {
    SolveLimits limits;
    limits.exploreAll = false;
    std::optional<Hint> best;
    Position at = now;
    // Taking back `undos` slides, then the shortest solution from there.
    for (size_t undos = 0;; ++undos) {
        const int soFar = static_cast<int>(undos);
        // Going back further adds an undo to a solution of at least one swipe.
        if (best && best->swipesToWin <= soFar + 1) break;
        const SolveResult r = Solve(board, at, limits);
        if (r.solvable && !r.swipes.empty()) {
            const int total = soFar + static_cast<int>(r.swipes.size());
            if (!best || total < best->swipesToWin)
                best = undos == 0 ? Hint{r.swipes.front(), false, total}
                                  : Hint{towards(board, now.cell, slideStarts.back()), true, total};
        }
        if (undos == slideStarts.size()) break;
        const int start = slideStarts[slideStarts.size() - 1 - undos];
        if (start == at.cell) break;  // a slide that went nowhere: nothing to pick up
        at = undone(board, at, start);
    }
    return best;
}

}  // namespace solver
