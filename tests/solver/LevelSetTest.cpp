#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "solver/DesignRules.h"
#include "solver/Difficulty.h"
#include "solver/GridGame.h"
#include "solver/LevelFiles.h"
#include "solver/Solver.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(BRICKLOOP_SOURCE_DIR) / "assets";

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

// The shipped levels, in playing order: each one keeps the design rules (solvable within the
// solver's default limit, the first in one swipe and every other in more, small enough for the
// screen and the physics, its balls poured inside the closed wall with room for them), and the
// set climbs the difficulty score level by level.
TEST(LevelSet, EveryListedLevelIsSolvableAndFits) {
    const auto paths = solver::ReadLevelList((kAssets / "_Configuration/Levels.json").string());
    ASSERT_GE(paths.size(), 60u);

    std::set<std::string> titles, listed;
    int trapLevels = 0;
    double previousScore = 0;
    std::string previous;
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

        const solver::SolveResult r = solver::Solve(level);
        for (const std::string& problem : solver::DesignProblems(level, r, number))
            ADD_FAILURE() << problem;
        ASSERT_TRUE(r.solvable);
        if (solver::DesignRules::HasTrap(r)) ++trapLevels;

        // No level easier than the one before it.
        const double score = solver::Grade(level, r)->score;
        EXPECT_GE(score, previousScore) << "scores " << score << ", less than " << previous;
        previousScore = score;
        previous = name;

        const solver::Board board(level);
        solver::GridGame game(board);
        for (solver::Swipe s : r.swipes) game.Play(s);
        EXPECT_EQ(game.outcome(), solver::Outcome::Won) << solver::SwipesToText(r.swipes);
        EXPECT_EQ(game.ballsTrapped(), r.ballsTrapped);
        EXPECT_EQ(game.pour().inside, r.pourInside);
        EXPECT_EQ(game.pour().interiorCells, r.interiorCells);
    }
    // Some levels hold a tempting swipe that leaves the player stuck unless they take it back:
    // one level in ten at least.
    EXPECT_GE(trapLevels * 10, static_cast<int>(paths.size()));

    // No level file lies unused.
    for (const auto& entry : fs::directory_iterator(kAssets / "levels"))
        EXPECT_TRUE(listed.count(fs::weakly_canonical(entry.path()).string()))
            << entry.path() << " is not in Levels.json";
}
