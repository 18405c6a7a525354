#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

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
void PutSearch(nlohmann::ordered_json& out, const SolveResult& result);

/// The grade as the report and the editor's proof write it: "score" and "scoreTerms", both null
/// without one.
void PutGrade(nlohmann::ordered_json& out, const std::optional<Difficulty>& difficulty);

/// A level that could not be read: {"file":..,"error":..,"solvable":null}.
std::string SolveErrorLine(const std::string& file, const std::string& error);

/// The Markdown table header and one row: | # | File | Title | Bricks | Shortest solution |
/// Swipes | Bricks used | Balls trapped | Pours inside (cells) | Dead ends (nearest) | Score |
std::string SolveTableHeader();
std::string SolveTableRow(int number, const std::string& file, const game::LevelFile& level,
                          const SolveResult& result);

}  // namespace solver
