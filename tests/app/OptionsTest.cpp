/*
 * Checks how bad command lines are refused at three depths: by the parser alone, by a headless run
 * started inside the test process, and by the game's binary started through a shell. The first two
 * read the message from an error string, while the binary prints it to stderr behind "brickloop:
 * ". Two of the tests walk a table of cases, so a new refusal usually needs just a new row. The
 * last test needs the binary to be built under BRICKLOOP_BINARY_DIR.
 */
#include "app/Options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "support/TempDir.h"

using app::Options;

namespace {

// Runs the game's own binary with a shell command line; returns its exit code and what it wrote
// to the error stream.
struct GameRun {
    int exitCode = -1;
    std::string errors;
};
// The arguments go into the shell line as they are, so the shell splits them at spaces and a
// caller must quote a path itself. Standard output is thrown away.
GameRun runGame(const std::string& arguments) {
    testing_support::TempDir scratch;
    const std::string command = std::string("'") + BRICKLOOP_BINARY_DIR + "/app/brickloop' " +
                                arguments + " 2>'" + scratch.file("stderr") + "' >/dev/null";
    GameRun run;
    const int status = std::system(command.c_str());
    // The status holds an exit code only when the shell ended normally; otherwise -1 is kept,
    // which no exit code from 0 to 255 can equal.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(scratch.file("stderr"));
    // Takes the first line only and drops its newline, so expected texts are written without "\n".
    std::getline(in, run.errors);
    return run;
}

}  // namespace

// Columns: the arguments, and the exact message they are refused with.
TEST(Options, BadOptionsAreRefusedNamingTheOptionAndTheValue) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Rows sit on both sides of a rule where they can: 4294967296 is one past the largest seed,
    // and 99999999999999999999 does not fit in 64 bits. "--frames" followed by "--headless" shows
    // that an option is not taken as the value of the one before it.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"level3"}, "unknown option \"level3\""},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames takes a whole number from 1, not \"0\""},
        {{"--frames", "12abc"}, "--frames takes a whole number from 1, not \"12abc\""},
        {{"--frames", " 12"}, "--frames takes a whole number from 1, not \" 12\""},
        {{"--frames", "+12"}, "--frames takes a whole number from 1, not \"+12\""},
        {{"--frames", "99999999999999999999"},
         "--frames takes a whole number from 1, not \"99999999999999999999\""},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"},
         "--seed takes a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--max-seconds", "0"}, "--max-seconds takes a positive number of seconds, not \"0\""},
        {{"--max-seconds", "-5"}, "--max-seconds takes a positive number of seconds, not \"-5\""},
        {{"--max-seconds", "nan"}, "--max-seconds takes a positive number of seconds, not \"nan\""},
        {{"--max-seconds", "inf"}, "--max-seconds takes a positive number of seconds, not \"inf\""},
        {{"--max-seconds", "1e7"}, "--max-seconds takes a positive number of seconds, not \"1e7\""},
        {{"--max-seconds", "2s"}, "--max-seconds takes a positive number of seconds, not \"2s\""},
        {{"--size", "100"}, "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"100\""},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"10x10\""},
        {{"--size", "100x"}, "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"100x\""},
        {{"--size", "100x100x100"},
         "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"100x100x100\""},
        // An empty value would quietly mean the default.
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--trace", ""}, "--trace needs a value"},
        {{"--level", ""}, "--level needs a value"},
        {{"--level"}, "--level needs a value"},
        {{"--swipes"}, "--swipes needs a value"},
        {{"--autoplay"}, "--autoplay needs --headless"},
        {{"--swipes", "N"}, "--swipes needs --headless"},
        {{"--headless", "--swipes", "N", "--autoplay"},
         "--swipes and --autoplay exclude each other"},
        {{"--title-picture"}, "--title-picture needs --screenshot"},
        {{"--headless", "--title-picture"}, "--title-picture needs --screenshot"},
        {{"--autoplay", "--screenshot", "a.png"}, "--autoplay needs --headless"},
        {{"--swipes", "N", "--autoplay"}, "--autoplay needs --headless"},
        // A screenshot plays swipes in its window, but not both kinds of play.
        {{"--swipes", "N", "--autoplay", "--screenshot", "a.png"},
         "--swipes and --autoplay exclude each other"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = Options::Parse(c.args, error);
        std::string line;
        // Brackets keep empty values and spaces visible in a failure: "--data-dir" with an empty
        // value prints as "[--data-dir] [] ".
        for (const std::string& a : c.args) line += "[" + a + "] ";
        EXPECT_FALSE(options) << line;
        EXPECT_EQ(error, c.message) << line;
    }
    std::string error;
    // The accepted counterparts of the rows above: an empty --swipes is a valid value, unlike an
    // empty --level or --trace.
    EXPECT_TRUE(Options::Parse({"--headless", "--swipes", "", "--frames", "5"}, error)) << error;
    // A screenshot stands in for --headless here, which it does not do for --autoplay.
    EXPECT_TRUE(Options::Parse({"--swipes", "N", "--screenshot", "a.png"}, error)) << error;
}

// What the options name is checked when the run starts: the level, the swipes, the level file.
TEST(Options, BadChoicesOfARunAreRefusedBeforeItStartsWithExitCode2) {
    testing_support::TempDir data;
    // The refusal expected below points at 2:8 because "bricks " fills seven columns of the second
    // line, so the 0 is in the eighth.
    std::ofstream(data.file("bad.txt")) << "title Bad\nbricks 0\nmap\nS.\n";
    struct Case {
        std::string level;
        std::string swipes;
        std::string message;
    };
    // The two level-number messages stop before the last level's number, so the list can grow
    // without a change here.
    const Case cases[] = {
        {"0", "", "--level 0: the level list has levels 1 to "},
        {"9999", "", "--level 9999: the level list has levels 1 to "},
        {data.file("none.txt"), "",
         "--level " + data.file("none.txt") + ": cannot open \"" + data.file("none.txt") +
             "\": No such file or directory"},
        {data.path(), "",
         "--level " + data.path() + ": cannot read \"" + data.path() + "\": Is a directory"},
        {data.file("bad.txt"), "",
         data.file("bad.txt") + ":2:8: brick count 0 is out of range (1 to 99)"},
        {"1", "N X",
         "--swipes takes directions N, E, S, W, press:NAME and back, separated by spaces, not "
         "\"N X\""},
    };
    for (const Case& c : cases) {
        // The fields are filled directly, without Parse, so each refusal has to come from
        // PlayHeadless itself.
        Options options;
        options.headless = true;
        options.level = c.level;
        options.dataDir = data.path();
        // Rows without swipes leave the field at its default instead of setting it to an empty
        // text.
        if (!c.swipes.empty()) options.swipes = c.swipes;
        std::string error;
        // Starts at 0 so that the 2 expected below can only have been set by the call.
        int exitCode = 0;
        EXPECT_FALSE(app::PlayHeadless(options, error, exitCode)) << c.level;
        EXPECT_EQ(exitCode, 2) << c.level;
        // Compares just the beginning: the error is cut to the length of the expected message, and
        // a shorter error stays whole and fails the comparison.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.level;
    }
}

// The binary itself: a bad command line stops it with exit code 2 and the message on stderr.
TEST(Options, TheGameExitsWithCode2AndTheMessageOnABadCommandLine) {
    testing_support::TempDir data;
    const GameRun unknown = runGame("--headless --bogus");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.errors, "brickloop: unknown option \"--bogus\"");
    // The quotes keep the folder one argument when the shell splits the line.
    const GameRun level = runGame("--headless --level 0 --data-dir '" + data.path() + "'");
    EXPECT_EQ(level.exitCode, 2);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and leaves the level count open.
    EXPECT_EQ(level.errors.rfind("brickloop: --level 0: the level list has levels 1 to ", 0), 0u)
        << level.errors;
    // The contrast to the refusals: asking for help is a successful run, so 2 is not simply the
    // code of every run that plays nothing.
    const GameRun fine = runGame("--help");
    EXPECT_EQ(fine.exitCode, 0);
}
