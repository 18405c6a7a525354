/*
 * Predicts a verdict by playing the swipes on the grid model, and compares or prints verdicts.
 * Predict fills in the fields whatever the outcome; Agrees and Describe then choose which of them
 * count for that outcome. Wall lists are compared element by element, so both sides must hold
 * their cells in ascending order.
 */
#include "difftest/Verdict.h"

#include <algorithm>

#include "game/content/LevelFile.h"
#include "solver/Swipe.h"

namespace difftest {

std::string Verdict::Describe(int mapWidth) const {
    std::string text;
    switch (outcome) {
        case solver::Outcome::Won:
            text = "won, " + std::to_string(balls) + " balls, ";
            break;
        case solver::Outcome::Lost:
            text = "lost";
            break;
        case solver::Outcome::Playing:
            text = "playing, ";
            break;
    }
    if (outcome != solver::Outcome::Lost) {
        text += std::to_string(bricks) + " bricks left, at ";
        text += column < 0 ? std::string("no cell")
                           : "column " + std::to_string(column) + " row " + std::to_string(row);
        text += ", wall on";
        if (wall.empty()) text += " no cell";
        // On a map 4 wide, cell 9 prints as (1,2): column 9 % 4, row 9 / 4.
        for (int cell : wall)
            text += " (" + std::to_string(cell % mapWidth) + "," + std::to_string(cell / mapWidth) +
                    ")";
    }
    if (!trouble.empty()) text += "; " + trouble;
    return text;
}

// Trouble on either side means disagreement, even with equal outcomes. Two lost verdicts need
// nothing more in common.
bool Verdict::Agrees(const Verdict& o) const {
    if (outcome != o.outcome || !trouble.empty() || !o.trouble.empty()) return false;
    if (outcome == solver::Outcome::Lost) return true;
    if (outcome == solver::Outcome::Won && balls != o.balls) return false;
    return bricks == o.bricks && column == o.column && row == o.row && wall == o.wall;
}

Verdict Predict(const std::string& levelText, const std::string& swipes,
                std::vector<bool>* playing) {
    const solver::Board board(game::LevelFile::Parse(levelText, "generated.txt"));
    solver::GridGame game(board);
    if (playing) playing->clear();
    for (char letter : swipes) {
        // Noted before the swipe is played, so the swipe that ends the level still counts as one
        // made while playing.
        if (playing) playing->push_back(game.outcome() == solver::Outcome::Playing);
        if (auto s = solver::SwipeFromLetter(letter)) game.Play(*s);
    }
    Verdict v;
    v.outcome = game.outcome();
    v.balls = game.ballsTrapped();
    v.bricks = game.bricksLeft();
    v.column = board.column(game.position());
    v.row = board.row(game.position());
    for (int cell = 0; cell < board.cells(); ++cell)
        if (game.walls().test(cell)) v.wall.push_back(cell);
    return v;
}

}  // namespace difftest
