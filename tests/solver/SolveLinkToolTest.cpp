// brickloop-solve's links: --link makes them from level files, --from-link reads them back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/content/LevelFile.h"
#include "game/content/LevelLink.h"
#include "solver/LevelFiles.h"
#include "support/TempDir.h"

namespace {

// The built program itself is run, so it has to exist before these tests start.
const std::string kTool = std::string(BRICKLOOP_BINARY_DIR) + "/tools/brickloop-solve";
const std::string kLevels = std::string(BRICKLOOP_SOURCE_DIR) + "/assets/levels/";

// The status stays -1 for a run that did not end by a normal exit, so it cannot be mistaken for
// one of the tool's exit codes.
struct ToolRun {
    int status = -1;
    std::string out, errors;
};

// Reads the bytes unchanged, so line ends can be compared exactly. A file that cannot be opened
// gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tool with these arguments (already quoted for the shell).
ToolRun solve(const std::string& arguments) {
    // Has to outlive both `slurp` calls in the return statement, which read the captured output
    // from this folder.
    testing_support::TempDir scratch;
    // The paths are wrapped in single quotes for the shell, so none of them may contain one.
    // Output and errors go to separate files, which lets a test demand that one is empty while the
    // other is not.
    const std::string command = "'" + kTool + "' " + arguments + " >'" + scratch.file("out") +
                                "' 2>'" + scratch.file("err") + "'";
    const int status = std::system(command.c_str());
    // `std::system` returns a wait status, not the exit code, so it is unpacked first. A tool the
    // shell cannot find gives 127, which none of the expected codes match.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(scratch.file("out")),
            slurp(scratch.file("err"))};
}

}  // namespace

TEST(SolveLinkTool, PrintsTheLinkOfEachFileAndReadsTheLevelBackFromIt) {
    const std::string a = kLevels + "06-short-supply.txt", b = kLevels + "20-wide-open.txt";
    const ToolRun links = solve("--link '" + a + "' '" + b + "'");
    ASSERT_EQ(links.status, 0) << links.errors;
    const std::string first = game::LevelLink::Fragment(solver::ReadLevelFile(a));
    const std::string second = game::LevelLink::Fragment(solver::ReadLevelFile(b));
    // One link a line, in the order of the arguments. The expected links are made in this process
    // by the game's own code, so tool and game must agree to the byte.
    EXPECT_EQ(links.out, first + "\n" + second + "\n");

    const ToolRun onPage = solve("--link --page 'https://example.org/brickloop/' '" + b + "'");
    // The page address is put straight in front of the fragment, which brings its own '#'.
    EXPECT_EQ(onPage.out, "https://example.org/brickloop/" + second + "\n");

    // Back from a whole address: the level file as the parser reads it.
    const ToolRun back = solve("--from-link 'https://example.org/brickloop/" + second + "'");
    ASSERT_EQ(back.status, 0) << back.errors;
    // Compared with the parsed level written out again, not with the bytes of the file on disk.
    EXPECT_EQ(back.out, solver::ReadLevelFile(b).ToText());
}

TEST(SolveLinkTool, RefusesADamagedOrOverlongLinkAndWhatCannotBeMade) {
    const std::string good =
        game::LevelLink::Fragment(solver::ReadLevelFile(kLevels + "06-short-supply.txt"));
    // Three characters off the end leave the start of the link intact, so the damage has to be
    // noticed from what is lacking.
    std::string cut = good.substr(0, good.size() - 3);
    const ToolRun damaged = solve("--from-link '" + cut + "'");
    EXPECT_EQ(damaged.status, 1);
    // Nothing may reach the output on a refusal, so a caller who redirects it gets no half level.
    EXPECT_EQ(damaged.out, "");
    EXPECT_EQ(damaged.errors,
              "brickloop-solve: the level link is damaged (it is cut short): copy the whole link "
              "again\n");
    const ToolRun overlong = solve("--from-link '#level=1." + std::string(2000, 'A') + "'");
    EXPECT_EQ(overlong.status, 1);
    // The count covers what follows "#level=": the two characters "1." and 2000 letters make 2002.
    EXPECT_EQ(overlong.errors,
              "brickloop-solve: the level link is too long: 2002 characters, and a level link "
              "has at most 1024\n");

    // A level that cannot travel: the others are printed all the same.
    testing_support::TempDir dir;
    std::ofstream(dir.file("wordy.txt"))
        << "title " << std::string(300, 'w') << "\nbricks 3\nmap\nS\n";
    // The good level stands between two bad ones, so the tool must go on after the first failure
    // and still report the last. One failure is enough for exit status 1.
    const ToolRun some = solve("--link '" + dir.file("wordy.txt") + "' '" + kLevels +
                               "06-short-supply.txt' '" + dir.file("missing.txt") + "'");
    EXPECT_EQ(some.status, 1);
    EXPECT_EQ(some.out, good + "\n");
    EXPECT_NE(some.errors.find(dir.file("wordy.txt") +
                               ": the title is 300 bytes long; a level link carries at most 255"),
              std::string::npos)
        << some.errors;
    EXPECT_NE(some.errors.find(dir.file("missing.txt")), std::string::npos) << some.errors;

    // Status 2 marks a wrong command line, as against 1 for input that was refused: `--page`
    // without `--link`, a file beside `--from-link`, and `--from-link` without its link.
    EXPECT_EQ(solve("--page x '" + kLevels + "06-short-supply.txt'").status, 2);
    EXPECT_EQ(solve("--from-link '" + good + "' '" + kLevels + "06-short-supply.txt'").status, 2);
    EXPECT_EQ(solve("--from-link").status, 2);
}
