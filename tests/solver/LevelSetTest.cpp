#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "solver/GridGame.h"
#include "solver/LevelFiles.h"
#include "solver/Solver.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(BRICKLOOP_SOURCE_DIR) / "assets";

// Portrait phone screen: the whole map, void margin included.
struct SizeLimit {
    int columns, rows;
};
constexpr SizeLimit kEarlyLevels{11, 17};  // levels 1 to 19
constexpr SizeLimit kLaterLevels{14, 21};  // level 20 and up
constexpr int kMaxBalls = 300;             // each ball is a rigid body
constexpr int kBallsPerCell = 4;           // balls 0.5 across, one layer on a cell of floor

// "07-zigzag.txt", "29-point-of-no-return.txt": two digits, a hyphen, words joined by hyphens.
bool isLevelFileName(const std::string& name) {
    const std::string suffix = ".txt";
    if (name.size() < 3 + 1 + suffix.size() || !name.ends_with(suffix)) return false;
    if (!std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-')
        return false;
    const std::string slug = name.substr(3, name.size() - 3 - suffix.size());
    if (slug.front() == '-' || slug.back() == '-' || slug.find("--") != std::string::npos)
        return false;
    for (char c : slug)
        if (!(std::islower(static_cast<unsigned char>(c)) ||
              std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

}  // namespace

// The shipped levels, in playing order: each one solvable within the solver's default limit, the
// first in one swipe and every other in more, small enough for the screen and the physics, its
// balls poured inside the closed wall with room for them.
TEST(LevelSet, EveryListedLevelIsSolvableAndFits) {
    const auto paths = solver::ReadLevelList((kAssets / "_Configuration/Levels.json").string());
    ASSERT_GE(paths.size(), 30u);

    std::set<std::string> titles, listed;
    int trapLevels = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const fs::path path(paths[i]);
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        listed.insert(fs::weakly_canonical(path).string());

        const std::string prefix = (number < 10 ? "0" : "") + std::to_string(number) + "-";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << "files are numbered in playing order";
        EXPECT_TRUE(isLevelFileName(name)) << "NN-slug.txt, slug in lower case words and hyphens";

        const game::LevelFile level = solver::ReadLevelFile(path.string());
        EXPECT_FALSE(level.title.empty());
        EXPECT_TRUE(titles.insert(level.title).second) << "title used twice: " << level.title;
        const SizeLimit limit = number < 20 ? kEarlyLevels : kLaterLevels;
        EXPECT_LE(level.width, limit.columns);
        EXPECT_LE(level.height, limit.rows);

        const solver::SolveResult r = solver::Solve(level);
        ASSERT_TRUE(r.solvable);
        EXPECT_FALSE(r.limitHit);
        if (number == 1)
            EXPECT_EQ(r.swipes.size(), 1u) << "the first level teaches the swipe";
        else
            EXPECT_GE(r.swipes.size(), 2u) << "solved by one swipe";
        EXPECT_LE(r.ballsTrapped, kMaxBalls);
        EXPECT_GT(r.ballsTrapped, 0);
        // A tower gliding over a hole, or bricks laid on nothing, would not match what the level
        // shows: holes only ever swallow a slide that falls.
        EXPECT_EQ(r.voidCrossings, 0u);
        // The balls pour at the centre of the wall's extent: that must be inside the enclosure,
        // and the enclosure must have room for them, or they spill over the island.
        EXPECT_TRUE(r.pourInside) << "the balls pour outside the wall";
        EXPECT_GE(r.interiorCells * kBallsPerCell, r.ballsTrapped)
            << r.interiorCells << " cells cannot hold " << r.ballsTrapped << " balls";
        if (r.deadEnds > 0 && r.nearestDeadEnd >= 1 && r.nearestDeadEnd <= 3) ++trapLevels;

        const solver::Board board(level);
        solver::GridGame game(board);
        for (solver::Swipe s : r.swipes) game.Play(s);
        EXPECT_EQ(game.outcome(), solver::Outcome::Won) << solver::SwipesToText(r.swipes);
        EXPECT_EQ(game.ballsTrapped(), r.ballsTrapped);
        EXPECT_EQ(game.pour().inside, r.pourInside);
        EXPECT_EQ(game.pour().interiorCells, r.interiorCells);
    }
    // Some levels hold a tempting swipe that leaves the player stuck unless they take it back.
    EXPECT_GE(trapLevels, 3);

    // No level file lies unused.
    for (const auto& entry : fs::directory_iterator(kAssets / "levels"))
        EXPECT_TRUE(listed.count(fs::weakly_canonical(entry.path()).string()))
            << entry.path() << " is not in Levels.json";
}
