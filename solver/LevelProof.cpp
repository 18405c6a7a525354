/*
 * Turns the text of a level into a one-line JSON proof. ProveLevel parses the text, searches the
 * board, grades the result and writes the figures; stepsOf then replays the two swipe lines the
 * search found, each on a fresh GridGame. A text that fails to parse ends early with just the
 * error. The JSON objects are ordered ones, so the keys come out in the order they are assigned
 * here.
 */
#include "solver/LevelProof.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/io/Resources.h"
#include "solver/DesignRules.h"
#include "solver/Difficulty.h"
#include "solver/GridGame.h"
#include "solver/SolveReport.h"

namespace solver {

namespace {

const char* kindName(SlideKind kind) {
    switch (kind) {
        case SlideKind::Ordinary:
            return "ordinary";
        case SlideKind::Closing:
            return "closing";
        case SlideKind::Undo:
            return "undo";
        case SlideKind::Losing:
            return "losing";
    }
    // Reached only by a value outside the enumerators; it leaves no path without a string.
    return "ordinary";
}

nlohmann::ordered_json cellsOf(const WallBits& bits, int cells) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int cell = 0; cell < cells; ++cell)
        if (bits.test(cell)) list.push_back(cell);
    return list;
}

// The swipes played on the grid, as the editor draws them step by step.
nlohmann::ordered_json stepsOf(const Board& board, const std::vector<Swipe>& swipes) {
    GridGame game(board);
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (Swipe swipe : swipes) {
        // The cell and a copy of the wall are taken before Play changes them, because the step
        // reports the state on both sides of the swipe.
        const int from = game.position();
        const WallBits before = game.walls();
        const SwipeResult r = game.Play(swipe);
        WallBits laid = game.walls();
        // Keeps only the bits this swipe added: with 0011 before and 0111 after, 0111 & ~0011
        // leaves 0100. Pieces that already stood, pre-laid ones included, drop out.
        for (size_t w = 0; w < laid.words().size(); ++w) laid.words()[w] &= ~before.words()[w];
        nlohmann::ordered_json step = {{"swipe", std::string(1, SwipeLetter(swipe))},
                                       {"kind", kindName(r.kind)},
                                       {"from", from},
                                       {"to", game.position()},
                                       {"laid", cellsOf(laid, board.cells())},
                                       {"bricksLeft", game.bricksLeft()}};
        // Only a winning step carries the balls and the pour. The region is listed for a pour
        // inside; otherwise an empty array keeps the key in place.
        if (game.outcome() == Outcome::Won) {
            const PourSpot& pour = game.pour();
            step["balls"] = game.ballsTrapped();
            step["pour"] = {{"column", pour.column},
                            {"row", pour.row},
                            {"inside", pour.inside},
                            {"region", pour.inside ? cellsOf(pour.region, board.cells())
                                                   : nlohmann::ordered_json::array()}};
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace

std::string ProveLevel(const std::string& text, const std::string& name,
                       const SolveLimits& limits) {
    nlohmann::ordered_json out;
    game::LevelFile level;
    try {
        level = game::LevelFile::Parse(text, name);
    } catch (const engine::ContentError& e) {
        out["ok"] = false;
        out["error"] = e.what();
        return engine::JsonLine(out);
    }
    const auto begin = std::chrono::steady_clock::now();
    const Board board(level);
    SolveLimits search = limits;
    // The dead-end figures need every reachable position, so the search goes on past the first win
    // whatever the caller asked for. The caller's maxStates still bounds it.
    search.exploreAll = true;
    const SolveResult result = Solve(board, search);
    const auto difficulty = Grade(level, result, limits);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();

    out["ok"] = true;
    out["title"] = level.title;
    out["bricks"] = level.bricks;
    out["width"] = level.width;
    out["height"] = level.height;
    out["rows"] = level.rows;
    // Null means the limit came before a win or a proof that there is none. A win found before the
    // limit still gives true, with limitHit set beside it.
    if (const auto verdict = result.verdict())
        out["solvable"] = *verdict;
    else
        out["solvable"] = nullptr;
    out["maxStates"] = limits.maxStates;
    PutSearch(out, result);
    if (result.solvable) {
        out["solution"] = SwipesToText(result.swipes);
        out["par"] = result.swipes.size();
        out["bricksUsed"] = result.bricksUsed;
        out["ballsTrapped"] = result.ballsTrapped;
        out["pourInside"] = result.pourInside;
        out["interiorCells"] = result.interiorCells;
    } else {
        // Without a solution these fields of the result still hold their starting zeros, which
        // would read as real figures, so null is written under the same keys.
        for (const char* key :
             {"solution", "par", "bricksUsed", "ballsTrapped", "pourInside", "interiorCells"})
            out[key] = nullptr;
    }
    PutGrade(out, difficulty);
    // Either line of swipes can be empty and then gives []: there is no solution, no dead end, or
    // the start is itself the dead end, zero swipes away.
    out["steps"] = stepsOf(board, result.swipes);
    out["deadEndSteps"] = stepsOf(board, result.deadEndSwipes);

    std::vector<std::string> warnings =
        DesignProblems(level, result, DesignRules::kLaterLevelsFrom);
    // A missing trap is worth a warning only on a level that can be won; it joins the design
    // problems in the same list.
    if (result.solvable && !DesignRules::HasTrap(result))
        warnings.push_back("no dead end within " + std::to_string(DesignRules::kTrapDepth) +
                           " swipes of the start (the set needs one level in ten with one)");
    out["warnings"] = warnings;
    out["fitsEarlyLevels"] =
        level.width <= DesignRules::kEarlyColumns && level.height <= DesignRules::kEarlyRows;
    // Rounds to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    out["ms"] = std::round(ms * 100.0) / 100.0;
    return engine::JsonLine(out);
}

}  // namespace solver
