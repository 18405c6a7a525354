#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "difftest/DiffCase.h"
#include "difftest/Differential.h"
#include "game/content/LevelFile.h"
#include "solver/GridGame.h"

// The game against its grid model: random swipe sequences, the same on every run, played through
// the whole game. A disagreement fails with the case shrunk to the shortest sequence (and the
// smallest map) that still disagrees, ready to paste into a test. scripts/difftest runs the same
// check on tens of thousands of cases.

namespace {

void expectAgreement(const difftest::DiffCase& c, const std::string& which) {
    if (auto d = difftest::Check(c))
        ADD_FAILURE() << which << ": the game and the grid model disagree (shrunk from "
                      << c.swipes.size() << " swipes)\n"
                      << difftest::Shrink(*d).Report();
}

const std::vector<std::string>& shipped() {
    static const std::vector<std::string> levels = difftest::DiffCase::ShippedLevels();
    return levels;
}

}  // namespace

// Every shipped level, three sequences each; the levels in three batches that run side by side.
class DifferentialShipped : public testing::TestWithParam<int> {};

TEST_P(DifferentialShipped, ShippedLevelsPlayAsTheModelSays) {
    ASSERT_FALSE(shipped().empty());
    for (size_t level = static_cast<size_t>(GetParam()); level < shipped().size(); level += 3)
        for (std::uint64_t k = 0; k < 3; ++k)
            expectAgreement(difftest::DiffCase::RandomOn(shipped()[level], 1000 * level + k),
                            "level " + std::to_string(level + 1) + ", swipes seed " +
                                std::to_string(1000 * level + k));
}

INSTANTIATE_TEST_SUITE_P(Levels, DifferentialShipped, testing::Range(0, 3));

// Random cases in batches that run side by side; a failing case replays on its own with
// `brickloop-difftest --seed S --count 1`.
class DifferentialBatch : public testing::TestWithParam<int> {};

TEST_P(DifferentialBatch, RandomCasesPlayAsTheModelSays) {
    constexpr int kCases = 60;
    for (int k = 0; k < kCases; ++k) {
        const std::uint64_t seed = static_cast<std::uint64_t>(GetParam() * kCases + k + 1);
        expectAgreement(difftest::DiffCase::Random(seed, shipped()),
                        "case seed " + std::to_string(seed));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DifferentialBatch, testing::Range(0, 4));

// The random cases take in what the rules have to say about: every kind of map the format allows
// and every kind of swipe. Counted over the model alone, which is quick.
TEST(Differential, RandomCasesTakeInTheWholeFormatAndEveryKindOfSwipe) {
    struct Seen {
        int floorToTheEdge = 0, holes = 0, obstacles = 0, pieces = 0, large = 0, widest = 0;
        int undos = 0, bumps = 0, shortClosings = 0, afterTheEnd = 0, settledSwipes = 0;
        int won = 0, lost = 0, playing = 0;
    } seen;
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        const difftest::DiffCase c = difftest::DiffCase::Random(seed, shipped());
        const difftest::DiffCase again = difftest::DiffCase::Random(seed, shipped());
        EXPECT_TRUE(c.level == again.level && c.swipes == again.swipes) << "seed " << seed;
        const game::LevelFile file = game::LevelFile::Parse(c.level, "generated.txt");
        std::string edge;
        for (const std::string& row : file.rows) edge += std::string{row.front(), row.back()};
        edge += file.rows.front() + file.rows.back();
        if (edge.find_first_of(".SW") != std::string::npos) ++seen.floorToTheEdge;
        std::string all;
        for (const std::string& row : file.rows) all += row;
        if (file.rows.size() > 2 && all.find('~') != std::string::npos) ++seen.holes;
        if (all.find('#') != std::string::npos) ++seen.obstacles;
        if (all.find('W') != std::string::npos) ++seen.pieces;
        if (file.width > 24 || file.height > 24) ++seen.large;
        seen.widest = std::max({seen.widest, file.width, file.height});

        const solver::Board board(file);
        solver::GridGame game(board);
        for (char letter : c.swipes) {
            if (std::islower(static_cast<unsigned char>(letter))) ++seen.settledSwipes;
            if (game.outcome() != solver::Outcome::Playing) ++seen.afterTheEnd;
            const solver::SwipeResult r = game.Play(*solver::SwipeFromLetter(letter));
            if (r.kind == solver::SlideKind::Undo && r.changed) ++seen.undos;
            if (r.kind == solver::SlideKind::Ordinary && !r.changed &&
                r.outcome == solver::Outcome::Playing)
                ++seen.bumps;
            if (r.kind == solver::SlideKind::Closing && r.loss == solver::LossReason::OutOfBricks)
                ++seen.shortClosings;
        }
        ++(game.outcome() == solver::Outcome::Won    ? seen.won
           : game.outcome() == solver::Outcome::Lost ? seen.lost
                                                     : seen.playing);
    }
    EXPECT_GT(seen.floorToTheEdge, 300);
    EXPECT_GT(seen.holes, 500);
    EXPECT_GT(seen.obstacles, 500);
    EXPECT_GT(seen.pieces, 300);
    EXPECT_GT(seen.large, 50);
    EXPECT_EQ(seen.widest, game::LevelFile::kMaxSide);
    EXPECT_GT(seen.undos, 400);
    EXPECT_GT(seen.bumps, 400);
    EXPECT_GT(seen.shortClosings, 6);
    EXPECT_GT(seen.afterTheEnd, 500);
    EXPECT_GT(seen.settledSwipes, 500);
    EXPECT_GT(seen.won, 60);
    EXPECT_GT(seen.lost, 500);
    EXPECT_GT(seen.playing, 300);
}
