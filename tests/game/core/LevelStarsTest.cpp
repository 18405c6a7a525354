#include "game/core/LevelStars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/Log.h"
#include "game/core/ManagerTestScene.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"

using game::LevelStars;
using game_test::TempDataFolder;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The data folder claimed, as the game manager claims it by reading the record.
void claim() {
    game::PlayerProgressHelper::ReadPlayerProgress<game::PlayerProgress>();
}

}  // namespace

TEST(LevelStars, ThreeInParTwoWithinParPlusTwoOneOtherwise) {
    // swipes | par | stars
    const int cases[][3] = {{4, 4, 3}, {3, 4, 3},  {5, 4, 2}, {6, 4, 2},
                            {7, 4, 1}, {40, 4, 1}, {9, 0, 3}};  // no par known: three
    for (const auto& c : cases) EXPECT_EQ(LevelStars::For(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

// The best of each level is kept and written whole; the next read has them back.
TEST(LevelStars, KeepsTheBestAndReadsItBack) {
    TempDataFolder data;
    claim();
    LevelStars stars = LevelStars::Read();
    EXPECT_EQ(stars.Best("levels/01-a.txt"), 0);
    EXPECT_TRUE(stars.Record("levels/01-a.txt", 2));
    EXPECT_FALSE(stars.Record("levels/01-a.txt", 1)) << "a worse win changes nothing";
    EXPECT_TRUE(stars.Record("levels/01-a.txt", 3));
    EXPECT_TRUE(stars.Record("levels/02-b.txt", 1));
    stars.Save();
    EXPECT_EQ(readFile(data.file("stars.json")), R"({"levels/01-a.txt":3,"levels/02-b.txt":1})");
    const LevelStars again = LevelStars::Read();
    EXPECT_EQ(again.Best("levels/01-a.txt"), 3);
    EXPECT_EQ(again.Best("levels/02-b.txt"), 1);
}

// Content that holds no stars is kept aside before it is replaced; entries that are not 1 to 3
// are left out with a warning, and the others kept.
TEST(LevelStars, UnreadableContentIsKeptAsideAndBadEntriesLeftOut) {
    TempDataFolder data;
    claim();
    std::ofstream(data.file("stars.json")) << "not json";
    engine::LogCapture log;
    LevelStars stars = LevelStars::Read();
    EXPECT_TRUE(stars.best().empty());
    EXPECT_EQ(readFile(data.file("stars.json.unreadable")), "not json");
    stars.Record("x.txt", 2);
    stars.Save();
    EXPECT_EQ(readFile(data.file("stars.json")), R"({"x.txt":2})");

    std::ofstream(data.file("stars.json"), std::ios::trunc)
        << R"({"a.txt":3,"b.txt":7,"c.txt":"two","d.txt":0})";
    const LevelStars mixed = LevelStars::Read();
    EXPECT_EQ(mixed.best().size(), 1u);
    EXPECT_EQ(mixed.Best("a.txt"), 3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"b.txt\" are not 1 to 3"));
}

// A game that does not own the data folder (it never read the record there) writes no stars.
TEST(LevelStars, OnlyTheGameThatOwnsTheFolderSavesThem) {
    TempDataFolder data;
    LevelStars stars = LevelStars::Read();
    stars.Record("x.txt", 3);
    stars.Save();
    EXPECT_FALSE(std::filesystem::exists(data.file("stars.json")));
}
