/*
 * Formats search results for reading by programs, as JSON lines, and by people, as rows of a
 * Markdown table. PutSearch and PutGrade write the groups of keys that SolveReportLine shares with
 * the level proof, so both name and order them alike. The report line and the table row each call
 * Grade themselves, so callers pass only the level and its search result. Nothing is kept between
 * calls.
 */
#include "solver/SolveReport.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/io/Resources.h"
#include "solver/Difficulty.h"

namespace solver {

void PutSearch(nlohmann::ordered_json& out, const SolveResult& result) {
    out["states"] = result.states;
    out["deadEnds"] = result.deadEnds;
    // Zero is a real distance, a start that is already a dead end, so only the negative marker for
    // none becomes null.
    if (result.nearestDeadEnd >= 0)
        out["nearestDeadEnd"] = result.nearestDeadEnd;
    else
        out["nearestDeadEnd"] = nullptr;
    out["shortestSolutions"] = result.shortestSolutions;
    out["limitHit"] = result.limitHit;
}

void PutGrade(nlohmann::ordered_json& out, const std::optional<Difficulty>& difficulty) {
    // Both keys are written even without a grade, so a reader finds the same keys on every level.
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

std::string SolveReportLine(const std::string& file, const game::LevelFile& level,
                            const SolveResult& result, double milliseconds) {
    nlohmann::ordered_json line;
    line["file"] = file;
    line["title"] = level.title;
    // The verdict has three states: a search cut off by the limit without a win gives null, not
    // false.
    if (const auto verdict = result.verdict())
        line["solvable"] = *verdict;
    else
        line["solvable"] = nullptr;
    if (result.solvable) {
        line["solution"] = SwipesToText(result.swipes);
        line["swipes"] = result.swipes.size();
        line["bricksUsed"] = result.bricksUsed;
        line["ballsTrapped"] = result.ballsTrapped;
        line["pourInside"] = result.pourInside;
        line["interiorCells"] = result.interiorCells;
    } else {
        // The same keys as in the branch above, so that the zeros left in an unsolved result are
        // not taken for figures.
        line["solution"] = nullptr;
        line["swipes"] = nullptr;
        line["bricksUsed"] = nullptr;
        line["ballsTrapped"] = nullptr;
        line["pourInside"] = nullptr;
        line["interiorCells"] = nullptr;
    }
    line["bricks"] = level.bricks;
    PutSearch(line, result);
    PutGrade(line, Grade(level, result));
    // Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3. A negative time leaves the
    // key out altogether.
    if (milliseconds >= 0.0) line["ms"] = std::round(milliseconds * 10.0) / 10.0;
    return engine::JsonLine(line);
}

std::string SolveErrorLine(const std::string& file, const std::string& error) {
    nlohmann::ordered_json line;
    line["file"] = file;
    line["error"] = error;
    // Null, as for a search that hit its limit: an unread level is not proven unsolvable.
    line["solvable"] = nullptr;
    return engine::JsonLine(line);
}

// Eleven columns, which SolveTableRow must match cell for cell. The text ends without a line
// break, as the rows do, so the caller adds them.
std::string SolveTableHeader() {
    return "| # | File | Title | Bricks | Shortest solution | Swipes | Bricks used | Balls trapped "
           "| Pours inside (cells) | Dead ends (nearest) | Score |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|";
}

std::string SolveTableRow(int number, const std::string& file, const game::LevelFile& level,
                          const SolveResult& result) {
    std::string title;
    // A bare bar would end the cell and shift the columns after it, so the title "A|B" is written
    // as "A\|B".
    for (char c : level.title) title += c == '|' ? std::string("\\|") : std::string(1, c);
    std::string row = "| " + std::to_string(number) + " | " + file + " | " + title + " | " +
                      std::to_string(level.bricks) + " | ";
    if (result.solvable) {
        row += '`';
        row += SwipesToText(result.swipes);
        row += "` | " + std::to_string(result.swipes.size()) + " | " +
               std::to_string(result.bricksUsed) + " | " + std::to_string(result.ballsTrapped) +
               " | ";
        row += result.pourInside ? "yes (" + std::to_string(result.interiorCells) + ")" : "no";
        row += " | ";
    } else {
        // Each text fills the five cells from the shortest solution to the pour, keeping the dead
        // ends and the score in their columns.
        row += result.limitHit ? "unknown (state limit) | - | - | - | - | "
                               : "unsolvable | - | - | - | - | ";
    }
    row += std::to_string(result.deadEnds);
    // Four dead ends, the nearest three swipes away, read "4 (3)"; with none the cell is just "0".
    if (result.nearestDeadEnd >= 0) row += " (" + std::to_string(result.nearestDeadEnd) + ")";
    const auto difficulty = Grade(level, result);
    // The dash stays when there is no grade. A score such as 7.26 replaces it as "7.3", and
    // snprintf never writes past the buffer.
    char score[32] = "-";
    if (difficulty) std::snprintf(score, sizeof score, "%.1f", difficulty->score);
    return row + " | " + score + " |";
}

}  // namespace solver
