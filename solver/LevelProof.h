#pragma once

#include <string>

#include "solver/Solver.h"

namespace solver {

/// Everything the level editor shows of a level, from the text of its file, as one JSON line.
/// A text the game refuses: {"ok":false,"error":"NAME:LINE:COLUMN: what is wrong"}. Else:
///   {"ok":true,"title":..,"bricks":..,"width":..,"height":..,"rows":[..],
///    "solvable":true|false|null,"limitHit":..,"maxStates":..,"states":..,"deadEnds":..,
///    "nearestDeadEnd":..|null,"shortestSolutions":..,"solution":"E S W"|null,"par":..,
///    "bricksUsed":..,"ballsTrapped":..,"pourInside":..,"interiorCells":..,"score":..|null,
///    "scoreTerms":{..}|null,"steps":[..],"deadEndSteps":[..],"warnings":[..],
///    "fitsEarlyLevels":..,"ms":..}
/// as brickloop-solve reports them, with:
///   steps: the shortest solution played on the grid, one object a swipe: {"swipe":"E",
///     "kind":"ordinary"|"closing","from":CELL,"to":CELL,"laid":[CELL..],"bricksLeft":..}, the
///     last with "balls" and "pour":{"column":..,"row":..,"inside":..,"region":[CELL..]}
///     (cells row-major from the North-West corner, the pour point in cells, as Board::Pour);
///   deadEndSteps: the same for a shortest line to the nearest dead end;
///   warnings: the level-set test's design rules this level breaks as a level of the later set
///     (DesignProblems), and a missing early trap (DesignRules::HasTrap);
///   fitsEarlyLevels: whether the map is small enough for levels 1 to 19;
///   ms: the time the search and the grading took.
/// The search explores every reachable position within `limits`.
std::string ProveLevel(const std::string& text, const std::string& name, const SolveLimits& limits);

}  // namespace solver
