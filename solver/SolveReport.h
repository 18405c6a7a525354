#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/LevelFile.h"
#include "solver/Difficulty.h"
#include "solver/Solver.h"

namespace solver {

/// One level's verdict as one JSON line:
/// {"file":..,"title":..,"solvable":true|false|null,"solution":"E S W","swipes":3,
///  "bricksUsed":..,"ballsTrapped":..,"pourInside":..,"interiorCells":..,"states":..,
///  "deadEnds":..,"nearestDeadEnd":..,"shortestSolutions":..,"limitHit":false,"score":..,
///  "scoreTerms":{"par":..,"positions":..,"deadEnds":..,"tightBricks":..,"prelaid":..}}
/// Without a solution, solution, swipes, bricksUsed, ballsTrapped, pourInside and interiorCells
/// are null, and so are score and scoreTerms (the level's Difficulty); so is nearestDeadEnd
/// without a dead end. `milliseconds` < 0 leaves the time out.
std::string SolveReportLine(const std::string& file, const game::LevelFile& level,
                            const SolveResult& result, double milliseconds = -1.0);

/// The search's figures as the report and the editor's proof write them, in this order: "states",
/// "deadEnds", "nearestDeadEnd" (null without a dead end), "shortestSolutions", "limitHit".
template <class Json>
void PutSearch(Json& out, const SolveResult& result) {
    out["states"] = result.states;
    out["deadEnds"] = result.deadEnds;
    if (result.nearestDeadEnd >= 0)
        out["nearestDeadEnd"] = result.nearestDeadEnd;
    else
        out["nearestDeadEnd"] = nullptr;
    out["shortestSolutions"] = result.shortestSolutions;
    out["limitHit"] = result.limitHit;
}

/// The grade as the report and the editor's proof write it: "score" and "scoreTerms", both null
/// without one.
template <class Json>
void PutGrade(Json& out, const std::optional<Difficulty>& difficulty) {
    if (!difficulty) {
        out["score"] = nullptr;
        out["scoreTerms"] = nullptr;
        return;
    }
    out["score"] = difficulty->score;
    out["scoreTerms"] = {{"par", difficulty->par},
                         {"positions", difficulty->positions},
                         {"deadEnds", difficulty->deadEnds},
                         {"tightBricks", difficulty->tightBricks},
                         {"prelaid", difficulty->prelaid}};
}

/// A level that could not be read: {"file":..,"error":..,"solvable":null}.
std::string SolveErrorLine(const std::string& file, const std::string& error);

/// The Markdown table header and one row: | # | File | Title | Bricks | Shortest solution |
/// Swipes | Bricks used | Balls trapped | Pours inside (cells) | Dead ends (nearest) | Score |
std::string SolveTableHeader();
std::string SolveTableRow(int number, const std::string& file, const game::LevelFile& level,
                          const SolveResult& result);

}  // namespace solver
