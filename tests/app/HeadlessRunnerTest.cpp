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

// The steps of --swipes reach the whole game: a press of a button by name once it takes one, and
// the back key. The trace has every panel opened and closed and every press; the summary the
// level played last, with the stars of its win or the reason of its loss.
TEST(HeadlessRunner, SwipesPressButtonsAndTheBackKey) {
    testing_support::TempDir dir;
    // East wins at once; West goes over the edge.
    std::ofstream(dir.file("line.txt"))
        << "title line\nbricks 10\nmap\n~~~~~~~\n~S...W~\n~~~~~~~\n";
    struct Case {
        const char* swipes;
        const char* outcome;
        const char* field;  // a field of the summary, and its value
        nlohmann::json value;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {"E", "won", "stars", 3, {"TapArea"}},
        // A script that begins on the menu taps it itself.
        {"press:TapArea back back E", "won", "par", 1, {"TapArea"}},
        {"E press:NextButton W", "lost", "loss", "fell", {"TapArea", "NextButton"}},
        {"press:PauseButton press:ResumeButton W",
         "lost",
         "loss",
         "fell",
         {"TapArea", "PauseButton", "ResumeButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipes);
        std::string error;
        const auto options = app::Options::Parse(
            {"--headless", "--level", dir.file("line.txt"), "--swipes", c.swipes, "--data-dir",
             dir.path(), "--trace", dir.file("trace.jsonl")},
            error);
        ASSERT_TRUE(options) << error;
        int exitCode = 0;
        const auto summary = app::PlayHeadless(*options, error, exitCode);
        ASSERT_TRUE(summary) << error;
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ((*summary)["outcome"], c.outcome);
        ASSERT_TRUE(summary->contains(c.field));
        EXPECT_EQ(summary->at(c.field), c.value);
        std::vector<std::string> presses;
        int opened = 0, closed = 0;
        std::ifstream in(dir.file("trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == "press") presses.push_back(e["button"]);
            if (e["event"] == "panel") (e["action"] == "open" ? opened : closed) += 1;
        }
        EXPECT_EQ(presses, c.presses);
        EXPECT_GT(opened, 2);
        EXPECT_GT(closed, 1);
    }
}

// A press that no button ever takes ends the run with exit code 1 and the button's name.
TEST(HeadlessRunner, APressNoButtonTakesEndsTheRun) {
    testing_support::TempDir dir;
    std::string error;
    const auto options = app::Options::Parse(
        {"--headless", "--level", "1", "--swipes", "press:NoSuchButton", "--data-dir", dir.path()},
        error);
    ASSERT_TRUE(options) << error;
    int exitCode = 0;
    EXPECT_FALSE(app::PlayHeadless(*options, error, exitCode));
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(error, "--swipes press:NoSuchButton: no button of that name took a press");
}
