/*
 * Runs one case through the grid model and the game, and cuts a disagreeing case down. Check calls
 * Predict first because the per-swipe flags it fills tell PlayInGame which swipes to wait longer
 * for. Shrink feeds smaller candidates back through Check and keeps one only if it still
 * disagrees, so the case it holds is a disagreement at every step.
 */
#include "difftest/Differential.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "difftest/PlayInGame.h"
#include "engine/core/Errors.h"
#include "game/content/LevelFile.h"

namespace difftest {

namespace {

// The level text split into its header and its map rows.
struct LevelParts {
    std::string header;
    std::vector<std::string> rows;
};

LevelParts split(const std::string& text) {
    LevelParts parts;
    std::istringstream in(text);
    bool inMap = false;
    for (std::string line; std::getline(in, line);) {
        if (inMap) {
            if (!line.empty()) parts.rows.push_back(line);
        } else {
            parts.header += line + "\n";
            // The "map" line itself has just gone into the header, so join can put the rows
            // straight after it.
            inMap = line == "map";
        }
    }
    return parts;
}

std::string join(const LevelParts& parts) {
    std::string text = parts.header;
    for (const std::string& row : parts.rows) text += row + "\n";
    return text;
}

bool parses(const std::string& text) {
    try {
        game::LevelFile::Parse(text, "generated.txt");
        return true;
    } catch (const engine::ContentError&) {
        return false;
    }
}

}  // namespace

std::optional<Disagreement> Check(const DiffCase& c, solver::Outcome* predicted) {
    std::vector<bool> playing, taken;
    const Verdict model = Predict(c.level, c.swipes, &playing);
    Disagreement d{c, model, PlayInGame(c.level, c.swipes, &taken, &playing)};
    if (predicted) *predicted = d.model.outcome;
    // Only the first swipe missed while the model was still playing is reported: with playing
    // {true, true} and taken {true, false}, swipe 2 is named. The trouble text alone makes Agrees
    // fail below.
    for (size_t i = 0; i < playing.size() && i < taken.size(); ++i)
        if (playing[i] && !taken[i]) {
            d.game.trouble += std::string(d.game.trouble.empty() ? "" : "; ") + "swipe " +
                              std::to_string(i + 1) + " (" + c.swipes[i] + ") was never taken";
            break;
        }
    if (d.model.Agrees(d.game)) return std::nullopt;
    return d;
}

Disagreement Shrink(Disagreement d, int budget) {
    auto tryCase = [&](const DiffCase& c) {
        // A map that no longer parses costs no budget and never reaches Check, where Predict's
        // parse would throw.
        if (budget <= 0 || !parses(c.level)) return false;
        --budget;
        if (auto smaller = Check(c)) {
            d = *smaller;
            return true;
        }
        return false;
    };
    // The shortest prefix that disagrees, then single swipes left out, then swipes made as soon
    // as the game takes them instead of once the tower has settled.
    for (size_t n = 1; n < d.c.swipes.size(); ++n)
        if (tryCase({d.c.level, d.c.swipes.substr(0, n)})) break;
    // After a successful cut the next swipe has moved into place i, so i stays: cutting E from
    // "ENW" at 0 leaves N to try at 0.
    for (size_t i = 0; i < d.c.swipes.size();) {
        DiffCase c = d.c;
        c.swipes.erase(i, 1);
        if (c.swipes.empty() || !tryCase(c)) ++i;
    }
    for (size_t i = 0; i < d.c.swipes.size(); ++i)
        if (std::islower(static_cast<unsigned char>(d.c.swipes[i]))) {
            DiffCase c = d.c;
            c.swipes[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c.swipes[i])));
            tryCase(c);
        }
    // Rows and columns left out, as long as it still disagrees.
    for (bool smaller = true; smaller;) {
        // Each accepted cut ends both scans and splits the new, smaller level again, since parts
        // and width describe the old one.
        smaller = false;
        const LevelParts parts = split(d.c.level);
        for (size_t r = 0; r < parts.rows.size() && !smaller; ++r) {
            LevelParts p = parts;
            p.rows.erase(p.rows.begin() + static_cast<long>(r));
            smaller = !p.rows.empty() && tryCase({join(p), d.c.swipes});
        }
        const size_t width = parts.rows.empty() ? 0 : parts.rows[0].size();
        for (size_t col = 0; col < width && !smaller; ++col) {
            LevelParts p = parts;
            for (std::string& row : p.rows) row.erase(col, 1);
            smaller = width > 1 && tryCase({join(p), d.c.swipes});
        }
    }
    return d;
}

std::string Disagreement::Report() const {
    // Describe divides by the width, so a level without map rows counts as 1 wide.
    const int width =
        static_cast<int>(split(c.level).rows.empty() ? 1 : split(c.level).rows[0].size());
    std::string text = "level file:\n" + c.level;
    text += "swipes: " + c.swipesText() + "  (lower case: once the tower has settled)\n";
    text += "model: " + model.Describe(width) + "\n";
    text += "game:  " + game.Describe(width) + "\n";
    return text;
}

}  // namespace difftest
