#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Resources.h"
#include "support/TempDir.h"

namespace {

// The shipped configuration, with a level list of our own.
class AssetsWithLevelList {
public:
    explicit AssetsWithLevelList(const std::string& levelsJson)
        : previous_(engine::Resources::root()) {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(BRICKLOOP_SOURCE_DIR) / "assets" / "_Configuration";
        const fs::path config = fs::path(root_.path()) / "_Configuration";
        fs::create_directories(config);
        for (const char* name : {"GUI.json", "Gameplay.json"})
            fs::copy_file(shipped / name, config / name);
        std::ofstream(config / "Levels.json") << levelsJson;
        engine::Resources::SetRoot(root_.path());
    }
    ~AssetsWithLevelList() { engine::Resources::SetRoot(previous_); }

private:
    testing_support::TempDir root_;
    std::string previous_;
};

}  // namespace

// A level list that holds no level stops every headless run with the list's own refusal and exit
// code 1, before anything is played: never with a signal.
TEST(HeadlessRunner, ALevelListWithoutLevelsStopsCleanly) {
    struct Case {
        const char* levels;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "LevelsConfiguration", "AllLevels": []})",
         "brickloop: _Configuration/Levels.json: \"AllLevels\" lists no level; the game needs "
         "one\n"},
        {R"({"type": "LevelsConfiguration"})",
         "brickloop: _Configuration/Levels.json: needs \"AllLevels\", the list of the level "
         "files\n"},
    };
    const std::vector<std::vector<std::string>> runs = {
        {"--headless"}, {"--headless", "--autoplay"}, {"--headless", "--level", "1"}};
    for (const Case& c : cases) {
        AssetsWithLevelList assets(c.levels);
        testing_support::TempDir data;
        for (std::vector<std::string> args : runs) {
            SCOPED_TRACE(std::string(c.levels) + " " + args.back());
            args.insert(args.end(), {"--data-dir", data.path()});
            std::string error;
            const auto options = app::Options::Parse(args, error);
            ASSERT_TRUE(options) << error;
            int exitCode = 0;
            testing::internal::CaptureStderr();
            const auto summary = app::PlayHeadless(*options, error, exitCode);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
            EXPECT_FALSE(summary);
            EXPECT_EQ(exitCode, 1);
        }
    }
}

// The trace holds what the README promises: every write of the game state, with the state before
// and after, and an event for each thing a level does, here a slide, its undo and a closed loop.
TEST(HeadlessRunner, TheTraceHoldsEveryStateWriteAndWhatTheLevelDid) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("loop.txt")) << "title loop\nbricks 20\nmap\n"
                                           "~~~~~#~\n#......\n.......\n.......\n.S....#\n.......\n";
    std::string error;
    const auto options = app::Options::Parse(
        {"--headless", "--level", dir.file("loop.txt"), "--swipes", "E W E N W S", "--data-dir",
         dir.path(), "--trace", dir.file("trace.jsonl")},
        error);
    ASSERT_TRUE(options) << error;
    int exitCode = 0;
    const auto summary = app::PlayHeadless(*options, error, exitCode);
    ASSERT_TRUE(summary) << error;
    EXPECT_EQ((*summary)["outcome"], "won");

    std::vector<std::string> states;
    std::set<std::string> events;
    std::ifstream in(dir.file("trace.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        ASSERT_TRUE(e.contains("frame") && e.contains("time")) << line;
        events.insert(e["event"].get<std::string>());
        if (e["event"] == "state")
            states.push_back(e["from"].get<std::string>() + ">" + e["to"].get<std::string>());
    }
    // The first write announces Menu over Menu; a start writes Gameplay twice.
    const std::vector<std::string> expected = {
        "Menu>Menu",         "Menu>PreGameplay",      "PreGameplay>Gameplay",
        "Gameplay>Gameplay", "Gameplay>PostGameplay", "PostGameplay>GameOverWin"};
    EXPECT_EQ(states, expected);
    for (const char* name : {"log", "analytics", "slide", "brickLaid", "brickPicked", "wallClosed",
                             "area", "ballSpawned", "summary"})
        EXPECT_TRUE(events.count(name)) << name;
}
