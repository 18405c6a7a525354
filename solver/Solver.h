#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/content/LevelFile.h"
#include "solver/Board.h"
#include "solver/Swipe.h"

namespace solver {

struct SolveLimits {
    /// Distinct positions (character cell and wall) the search may hold before it gives up.
    /// Every shipped level needs far fewer; BytesPerState tells what each may take.
    std::size_t maxStates = 2'000'000;
    /// Go on past the shortest solutions to visit every reachable position, which the dead-end
    /// figures need. Off, the search ends with the layer that holds the first win.
    bool exploreAll = true;
};

/// The search's findings. A position is the character's cell with the wall standing; the brick
/// count follows from the wall. Lost and won positions end a line of play and are not counted.
struct SolveResult {
    /// A winning sequence was found; `swipes` is a shortest one: of the shortest, one whose balls
    /// pour inside the closed wall if any does, of those the one that traps the most balls, and
    /// of those the first the search meets (it tries North, East, West, South in turn).
    bool solvable = false;
    /// The search stopped at `maxStates`. Without a solution the level's fate is then unknown.
    bool limitHit = false;
    std::vector<Swipe> swipes;
    int bricksUsed = 0;
    int ballsTrapped = 0;
    /// The balls of `swipes` pour inside the closed wall, into a region of `interiorCells` cells.
    bool pourInside = false;
    int interiorCells = 0;
    /// Distinct positions reached, the start included.
    std::size_t states = 0;
    /// Positions where every swipe either loses, changes nothing or is an undo: only taking a
    /// slide back goes on from there.
    std::size_t deadEnds = 0;
    /// Swipes from the start to the nearest dead end; -1 when there is none.
    int nearestDeadEnd = -1;
    /// A shortest line of swipes to that dead end (the first the search meets).
    std::vector<Swipe> deadEndSwipes;
    /// Distinct swipe sequences of the shortest length that win (saturates at UINT64_MAX).
    std::uint64_t shortestSolutions = 0;
    /// Slides that stay in play although they stop on a cell without floor (a slide that lays a
    /// brick there is lost: the brick falls into the water).
    std::size_t voidCrossings = 0;

    /// true: solvable; false: proven unsolvable; nothing: the limit came first.
    std::optional<bool> verdict() const {
        if (solvable) return true;
        if (limitHit) return std::nullopt;
        return false;
    }
};

/// A position of a level in play: the character's cell, the wall pieces standing (pre-laid ones
/// included) and the bricks left in the tower.
struct Position {
    int cell = -1;
    WallBits walls;
    int bricksLeft = 0;

    /// Where the level starts.
    static Position Start(const Board& board) {
        return {board.start(), board.prelaid(), board.bricks()};
    }
};

/// The most memory the search holds per position on this board, in bytes: the position (its
/// wall's bit words, cell, parent and swipe), its count of shortest paths and its share of the
/// index, while the arrays that keep them double as they grow (old and new side by side).
std::size_t BytesPerState(const Board& board);

/// Breadth-first search over swipes for the shortest winning sequence. Undo swipes are modelled
/// as the game plays them but never searched: an undo restores the position before the last
/// slide exactly, so it can only lead back to a position already reached by a shorter way.
SolveResult Solve(const Board& board, const SolveLimits& limits = {});
SolveResult Solve(const game::LevelFile& level, const SolveLimits& limits = {});
/// The same search from a position reached in play (the figures count from there).
SolveResult Solve(const Board& board, const Position& from, const SolveLimits& limits = {});

}  // namespace solver
