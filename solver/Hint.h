#pragma once

#include <optional>
#include <vector>

#include "solver/Board.h"
#include "solver/Solver.h"
#include "solver/Swipe.h"

namespace solver {

/// The swipe a player stuck in a level in play is shown.
struct Hint {
    Swipe swipe = Swipe::North;
    /// The swipe takes the last slide back: it points at the wall piece next to the character.
    bool undo = false;
    /// Swipes of the shortest win that this swipe begins, itself included.
    int swipesToWin = 0;
};

/// The next swipe of a shortest win from `now`, an undo counting as one swipe. `slideStarts` are
/// where the slides that undos can take back began, the oldest first (the last is where the next
/// undo goes). A shortest win takes some of them back and then plays the solver's shortest
/// solution from there (an undo after a slide only comes back to where a shorter way leads):
/// the hint is its first swipe, going on rather than back when both are as short. Nothing when
/// no win is left.
std::optional<Hint> NextSwipe(const Board& board, const Position& now,
                              const std::vector<int>& slideStarts);

}  // namespace solver
