#pragma once

#include <string>
#include <vector>

#include "solver/GridGame.h"

namespace difftest {

/// What a swipe sequence came to, as the grid model predicts it or as the game played it.
struct Verdict {
    solver::Outcome outcome = solver::Outcome::Playing;
    /// The balls trapped, once won.
    int balls = 0;
    /// While playing and once won: the bricks left, the map cell (column, row) where the
    /// character stands or is heading, and the cells holding a wall piece, sorted.
    int bricks = 0;
    int column = -1, row = -1;
    std::vector<int> wall;
    /// The game only: something no outcome describes, such as a swipe it never took while the
    /// level was going on, or a level lost and then won.
    std::string trouble;

    /// "won, 24 balls, 3 bricks left, at column 4 row 2", "lost", ...
    std::string Describe(int mapWidth) const;
    /// The same outcome and, where they count, the same balls, bricks, cell and wall.
    bool Agrees(const Verdict& other) const;
};

/// The model's verdict on a level (its file's text) and swipes (letters, any case). `playing`,
/// when given, gets one entry per swipe: whether the level was still going on before it.
Verdict Predict(const std::string& levelText, const std::string& swipes,
                std::vector<bool>* playing = nullptr);

}  // namespace difftest
