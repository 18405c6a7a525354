#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "solver/Board.h"
#include "solver/DesignRules.h"
#include "solver/Generator.h"
#include "solver/GridGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Small maps and a short climb: a few candidates in well under a second, even unoptimised.
solver::GenerateOptions small(std::uint64_t seed) {
    solver::GenerateOptions o;
    o.seed = seed;
    o.count = 3;
    o.width = 9;
    o.height = 11;
    o.par = {4, 6};
    o.climb = 40;
    return o;
}

std::vector<std::string> texts(const std::vector<solver::Candidate>& found) {
    std::vector<std::string> out;
    for (const auto& c : found) out.push_back(c.text);
    return out;
}

bool solvable(game::LevelFile level, int bricks) {
    level.bricks = bricks;
    return solver::Solve(level).solvable;
}

}  // namespace

TEST(Generator, TheSameSeedAndOptionsGiveTheSameCandidates) {
    const auto first = texts(solver::Generate(small(7)));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(texts(solver::Generate(small(7))), first);
    // Candidate N does not depend on how many are asked for.
    solver::GenerateOptions fewer = small(7);
    fewer.count = 2;
    EXPECT_EQ(texts(solver::Generate(fewer)),
              std::vector<std::string>(first.begin(), first.begin() + 2));
    // Another seed, other maps.
    const auto other = texts(solver::Generate(small(8)));
    ASSERT_EQ(other.size(), 3u);
    for (const std::string& text : other)
        EXPECT_EQ(std::count(first.begin(), first.end(), text), 0) << text;
}

// Every candidate keeps the design rules and what the options ask for, with the fewest bricks
// that win it plus the spare ones, and its file reads back as the level graded.
TEST(Generator, EveryCandidateKeepsTheRulesAndTheOptions) {
    solver::GenerateOptions o = small(11);
    o.count = 4;
    o.spare = {1, 2};
    o.balls = {20, 80};
    const auto found = solver::Generate(o);
    ASSERT_EQ(found.size(), 4u);
    std::set<std::string> titles;
    for (const solver::Candidate& c : found) {
        SCOPED_TRACE(c.text);
        const game::LevelFile level = game::LevelFile::Parse(c.text, "candidate.txt");
        EXPECT_TRUE(titles.insert(level.title).second);
        EXPECT_EQ(level.width, o.width);
        EXPECT_EQ(level.height, o.height);
        EXPECT_EQ(c.text.rfind("# brickloop-generate " + o.CommandLine() + ": candidate ", 0), 0u);

        const solver::SolveResult r = solver::Solve(level);
        EXPECT_EQ(r.swipes, c.result.swipes);
        EXPECT_EQ(r.states, c.result.states);
        EXPECT_TRUE(solver::DesignProblems(level, r, 2).empty());
        EXPECT_TRUE(o.par.contains(static_cast<int>(r.swipes.size())));
        EXPECT_TRUE(o.balls.contains(r.ballsTrapped));
        EXPECT_TRUE(solver::DesignRules::HasTrap(r));
        EXPECT_EQ(solver::Grade(level, r)->score, c.difficulty.score);
        // One to two bricks more than the fewest that win.
        EXPECT_TRUE(solvable(level, level.bricks - o.spare.min));
        EXPECT_FALSE(solvable(level, level.bricks - o.spare.max - 1));
    }
}

TEST(Generator, PrelaidPiecesTheLevelNeedsAndHoles) {
    solver::GenerateOptions o = small(5);
    o.count = 2;
    o.prelaid = 2;
    o.holes = {1, 2};
    for (const solver::Candidate& c : solver::Generate(o)) {
        SCOPED_TRACE(c.text);
        int pieces = 0, holes = 0;
        for (int r = 1; r + 1 < c.level.height; ++r)
            for (int col = 1; col + 1 < c.level.width; ++col) {
                pieces += c.level.at(col, r) == game::LevelFile::Cell::Wall;
                holes += c.level.at(col, r) == game::LevelFile::Cell::Void;
            }
        EXPECT_EQ(pieces, 2);
        EXPECT_TRUE(o.holes.contains(holes));
        EXPECT_EQ(c.difficulty.prelaid, 4.0) << "the level is won without its pieces";
    }
}

// The balls' region leaks once the obstacles are floor: they, not the wall, close it.
TEST(Generator, ObstaclesThatCloseTheRegion) {
    solver::GenerateOptions o = small(6);
    o.count = 1;
    o.width = 11;
    o.height = 13;
    o.par = {5, 8};
    o.obstaclesClose = true;
    const auto found = solver::Generate(o);
    ASSERT_EQ(found.size(), 1u);
    const solver::Candidate& c = found[0];
    const solver::Board board(c.level);
    solver::GridGame game(board);
    for (solver::Swipe s : c.result.swipes) game.Play(s);
    ASSERT_TRUE(game.pour().inside) << c.text;
    game::LevelFile open = c.level;
    for (std::string& row : open.rows) std::replace(row.begin(), row.end(), '#', '.');
    EXPECT_FALSE(solver::Board(open).Pour(game.walls(), game.position()).inside) << c.text;
}

TEST(Generator, OptionsThatCannotMakeAShippedLevelAreRefused) {
    struct Case {
        const char* what;
        void (*change)(solver::GenerateOptions&);
        const char* problem;
    };
    const Case cases[] = {
        {"too wide", [](solver::GenerateOptions& o) { o.width = 15; },
         "--size 15x11: a shipped level has at most 14x21 cells"},
        {"one swipe",
         [](solver::GenerateOptions& o) {
             o.par = {1, 3};
         },
         "--par starts at 2: only the first level is solved by one swipe"},
        {"a range upside down",
         [](solver::GenerateOptions& o) {
             o.spare = {3, 1};
         },
         "--spare 3..1: not a range of whole numbers"},
        {"too many balls",
         [](solver::GenerateOptions& o) {
             o.balls = {100, 400};
         },
         "--balls 100..400: a shipped level traps at most 300"},
    };
    for (const Case& c : cases) {
        solver::GenerateOptions o = small(1);
        c.change(o);
        EXPECT_EQ(solver::CheckOptions(o), c.problem) << c.what;
        EXPECT_TRUE(solver::Generate(o).empty()) << c.what;
    }
    EXPECT_EQ(solver::CheckOptions(small(1)), "");
}

// The command line writes the same bytes for the same seed, with every option that found them in
// the files' first line (the tries too, which a candidate found late needs), and says what it
// found.
TEST(Generator, TheCommandWritesTheSameFilesTwice) {
    const std::string tool = std::string(BRICKLOOP_BINARY_DIR) + "/tools/brickloop-generate";
    const std::string options =
        " --seed 42 --count 2 --size 9x11 --par 4..6 --climb 40 --tries 300000";
    testing_support::TempDir a, b;
    for (const auto* dir : {&a, &b}) {
        const std::string command = "'" + tool + "'" + options + " --out '" + dir->path() +
                                    "' > '" + dir->path() + "/stdout'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (const char* name : {"candidate-42-001.txt", "candidate-42-002.txt"}) {
        const std::string text = slurp(fs::path(a.path()) / name);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text, slurp(fs::path(b.path()) / name)) << name;
        EXPECT_NE(text.find(" --climb 40 --tries 300000: candidate "), std::string::npos) << text;
    }
    const std::string lines = slurp(fs::path(a.path()) / "stdout");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_NE(lines.find("\"score\":"), std::string::npos) << lines;

    // Fewer candidates than asked for: written all the same, and the exit status says so.
    const std::string hopeless = "'" + tool + "' --seed 1 --count 2 --size 5x5 --par 9 --tries 50" +
                                 " --out '" + a.path() + "' >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(hopeless.c_str())), 1);
    const std::string bad = "'" + tool + "' --seed 1 --count 2 --par x >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}
