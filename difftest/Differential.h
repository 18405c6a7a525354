#pragma once

#include <optional>
#include <string>

#include "difftest/DiffCase.h"
#include "difftest/Verdict.h"

namespace difftest {

/// A case on which the game and its grid model disagree, with both verdicts.
struct Disagreement {
    DiffCase c;
    Verdict model;
    Verdict game;

    /// The map, the swipes and both verdicts, to paste into a test.
    std::string Report() const;
};

/// Plays the case in the model and in the game; a disagreement, or nothing when they agree.
/// A swipe the game never took while the model still had the level going on is one too.
/// `predicted`, when given, gets the model's outcome.
std::optional<Disagreement> Check(const DiffCase& c, solver::Outcome* predicted = nullptr);

/// The smallest case found that still disagrees: the shortest sequence of swipes first, then the
/// map without the rows and columns that play no part. Tries at most `budget` cases.
Disagreement Shrink(Disagreement d, int budget = 400);

}  // namespace difftest
