/*
 * Checks how level lists and level files are read from disk and how the reader words its refusals.
 * The fixture gives the running test a folder of its own, `write` puts the input files there, and
 * the solver's readers are then called on their paths. Bad input must surface as
 * `engine::ContentError`, so the tests compare message texts, including the file, line and column
 * they name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Errors.h"
#include "solver/LevelFiles.h"

namespace fs = std::filesystem;

namespace {

class LevelFiles : public testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests run in parallel processes do not share a folder.
        root_ = fs::path(BRICKLOOP_BINARY_DIR) / "tools-tests" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted run left behind; otherwise `mkfifo` would fail on a pipe that
        // already exists.
        fs::remove_all(root_);
        fs::create_directories(root_ / "_Configuration");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string write(const std::string& relative, const std::string& text) {
        const fs::path p = root_ / relative;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. The stream creates no folders: the parent must exist already.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    fs::path root_;
};

// Gives the refusal's message, or "accepted" when nothing was thrown, a word that matches none of
// the expected texts. An exception of another type escapes and fails the test.
std::string refusal(const std::string& path) {
    try {
        solver::ReadLevelList(path);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "accepted";
}

}  // namespace

TEST_F(LevelFiles, ListEntriesAreRelativeToTheAssetFolder) {
    const std::string config = write(
        "_Configuration/Levels.json",
        R"({"type": "LevelsConfiguration", "AllLevels": ["levels/01-a.txt", "levels/02-b.txt"]})");
    const auto paths = solver::ReadLevelList(config);
    ASSERT_EQ(paths.size(), 2u);
    // Entries resolve against the parent of `_Configuration`, not against the list's own folder.
    // Neither level file was created here: reading the list does not need them.
    EXPECT_EQ(fs::path(paths[0]), (root_ / "levels/01-a.txt").lexically_normal());
    EXPECT_EQ(fs::path(paths[1]), (root_ / "levels/02-b.txt").lexically_normal());
}

TEST_F(LevelFiles, RefusesWhatIsNotALevelList) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Entries are counted from 1 in the message, so the 7 at index 1 is "entry 2". The last text
    // breaks off in mid-object and must be reported with its line.
    const Case cases[] = {
        {R"({"type": "GUIConfiguration", "AllLevels": []})", "not a levels configuration"},
        {R"({"type": "LevelsConfiguration"})", "\"AllLevels\" must be a list"},
        {R"({"type": "LevelsConfiguration", "AllLevels": "levels/01-a.txt"})",
         "\"AllLevels\" must be a list"},
        {R"({"type": "LevelsConfiguration", "AllLevels": ["levels/01-a.txt", 7]})",
         "entry 2 is not a file name"},
        {R"({"type": "LevelsConfiguration", )", "Levels.json:1:"},
    };
    for (const Case& c : cases) {
        const std::string config = write("_Configuration/Levels.json", c.text);
        const std::string message = refusal(config);
        EXPECT_NE(message.find(c.says), std::string::npos) << c.text << "\n" << message;
        EXPECT_NE(message.find("Levels.json"), std::string::npos) << message;
    }
    EXPECT_NE(refusal((root_ / "missing.json").string()).find("cannot open"), std::string::npos);
}

TEST_F(LevelFiles, ReadsALevelOrNamesTheFileWhenItCannot) {
    const std::string good = write("a.txt", "title A\nbricks 3\nmap\nS.#\n");
    EXPECT_EQ(solver::ReadLevelFile(good).title, "A");
    const std::string bad = write("b.txt", "title B\nbricks 3\nmap\nS.x\n");
    try {
        solver::ReadLevelFile(bad);
        ADD_FAILURE() << "accepted a bad map";
    } catch (const engine::ContentError& e) {
        // The map's row is the file's fourth line, after title, bricks and "map", and 'x' is its
        // third character: hence 4:3.
        EXPECT_EQ(std::string(e.what()), bad +
                                             ":4:3: unknown map character 'x' (. floor, # "
                                             "obstacle, ~ void, S start, W wall)");
    }
    EXPECT_THROW(solver::ReadLevelFile((root_ / "none.txt").string()), engine::ContentError);
    // A folder exists and yet is no level file, so it must be refused like a missing one.
    EXPECT_THROW(solver::ReadLevelFile(root_.string()), engine::ContentError);
}

// What is no file is refused at once: a device is not read without end, a pipe not waited on.
TEST_F(LevelFiles, RefusesDevicesAndPipes) {
    const std::string pipe = (root_ / "pipe.txt").string();
    // Nobody opens the writing end, so an ordinary blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        try {
            solver::ReadLevelFile(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      path + ": cannot read \"" + path + "\": not a regular file");
        }
    }
}
