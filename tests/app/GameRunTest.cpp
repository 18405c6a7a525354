// The game's own binary, run the way a player, a level designer or a script runs it: what it
// does to the player's progress when it stops early, what it says about bad content, and how a
// write that fails ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/core/Encryptor.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerProgress;
using testing_support::TempDir;

const std::string kGame = std::string(BRICKLOOP_BINARY_DIR) + "/app/brickloop";
const std::string kSolver = std::string(BRICKLOOP_BINARY_DIR) + "/tools/brickloop-solve";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

struct Outcome {
    int exitCode = -1;
    std::string out, errors;
};

// Runs a shell command line (the game's binary with its arguments), its output kept apart. A run
// that does not end within a minute is stopped: a hang fails the test instead of stalling it.
Outcome run(const std::string& commandLine) {
    TempDir scratch;
    const std::string command = "timeout -s KILL 60 env " + commandLine + " >'" +
                                scratch.file("out") + "' 2>'" + scratch.file("err") + "'";
    Outcome r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(scratch.file("out"));
    r.errors = slurp(scratch.file("err"));
    return r;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

PlayerProgress goodRecord() {
    PlayerProgress p;
    p.Level = 11;
    p.globalLevelDoneCount = 40;
    p.coins = 3;
    p.appQuitTime = 1065553060.5;
    return p;
}

std::string encoded(const PlayerProgress& p) {
    return game::Encryptor::EncryptBase64(p.ToJson().dump());
}

std::optional<PlayerProgress> recordIn(const std::string& folder) {
    return game::PlayerProgressHelper::DecodeSaveText<PlayerProgress>(slurp(folder + "/qzpp"));
}

// A copy of the shipped designer data, for a test to break one piece of it.
struct AssetCopy {
    TempDir dir;
    AssetCopy() {
        const fs::path shipped = fs::path(BRICKLOOP_SOURCE_DIR) / "assets";
        fs::copy(shipped / "_Configuration", dir.file("_Configuration"));
        fs::copy(shipped / "levels", dir.file("levels"));
        fs::create_directory_symlink(shipped / "fonts", dir.file("fonts"));
    }
    std::string env() const { return "BRICKLOOP_ASSETS=" + quoted(dir.path()) + " "; }
};

}  // namespace

// A game that stopped at start because of bad designer data has not read the record: it leaves
// the player's progress as it is. Columns: what is broken, a word of the refusal.
TEST(GameRun, AStartRefusedForBadContentLeavesTheRecordAsItIs) {
    using Break = void (*)(const std::string& assets);
    const std::pair<Break, const char*> cases[] = {
        {[](const std::string& a) {
             put(a + "/levels/04-full-circle.txt", "title Full Circle\nbricks 30\nmap\nS..x\n");
         },
         "04-full-circle.txt:4:4: unknown map character"},
        {[](const std::string& a) { fs::remove(a + "/levels/05-something-to-aim-at.txt"); },
         "05-something-to-aim-at.txt"},
        {[](const std::string& a) { fs::remove(a + "/_Configuration/Gameplay.json"); },
         "no asset of type GameplayConfiguration"},
        {[](const std::string& a) { put(a + "/_Configuration/GUI.json", "{\"type\":"); },
         "GUI.json:1:9"},
        {[](const std::string& a) {
             put(a + "/_Configuration/Gameplay.json",
                 R"({"type":"GameplayConfiguration","speedOfTower":0})");
         },
         "\"speedOfTower\" must be from 0.5 to 1000, not 0"},
    };
    for (const auto& [breakIt, says] : cases) {
        AssetCopy assets;
        breakIt(assets.dir.path());
        TempDir data;
        put(data.file("qzpp"), encoded(goodRecord()));
        for (const char* mode : {"--headless --frames 5", "--headless --autoplay --level 2"}) {
            const Outcome r = run(assets.env() + quoted(kGame) + " " + mode + " --data-dir " +
                                  quoted(data.path()));
            EXPECT_EQ(r.exitCode, 1) << says << "\n" << r.errors;
            EXPECT_NE(r.errors.find(says), std::string::npos) << r.errors;
            EXPECT_EQ(slurp(data.file("qzpp")), encoded(goodRecord())) << says << ", " << mode;
        }
    }
}

// Every run that chooses its level plays in a scratch copy: the player's record is not moved on
// by it. When no copy can be made the run is refused, never sent to the real folder.
TEST(GameRun, ARunThatChoosesItsLevelNeverMovesTheRealRecord) {
    TempDir data;
    put(data.file("qzpp"), encoded(goodRecord()));
    put(data.file("level.txt"), "title Mine\nbricks 9\nmap\n~~~~~~\n~S..W~\n~~~~~~\n");
    const std::string env = "BRICKLOOP_DATA_DIR=" + quoted(data.path()) + " ";
    for (const std::string& options :
         {std::string("--headless --level 3 --frames 30"), std::string("--headless --autoplay"),
          "--headless --level " + quoted(data.file("level.txt")) + " --swipes E"}) {
        const Outcome r = run(env + quoted(kGame) + " " + options);
        EXPECT_EQ(r.exitCode, 0) << options << "\n" << r.errors;
        EXPECT_EQ(slurp(data.file("qzpp")), encoded(goodRecord())) << options;
    }
    const Outcome refused =
        run("TMPDIR=/nonexistent " + env + quoted(kGame) + " --headless --autoplay --level 1");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("brickloop: no scratch copy of the save folder can be made"),
              std::string::npos)
        << refused.errors;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(slurp(data.file("qzpp")), encoded(goodRecord()));
}

// A write that fails is an error, with the reason and exit code 1, never a quiet success.
TEST(GameRun, AWriteThatFailsEndsTheRunWithAnError) {
    TempDir data;
    const std::string game =
        quoted(kGame) + " --headless --autoplay --level 1 --data-dir " + quoted(data.path()) + " ";
    const Outcome trace = run(game + "--trace /dev/full");
    EXPECT_EQ(trace.exitCode, 1);
    EXPECT_NE(trace.errors.find(
                  "brickloop: cannot write the trace file \"/dev/full\": No space left on device"),
              std::string::npos)
        << trace.errors;
    const Outcome folder = run(game + "--trace " + quoted(data.path()));
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.errors.find("cannot write the trace file"), std::string::npos);
    const Outcome full = run("sh -c " + quoted(game + ">/dev/full"));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.errors.find("brickloop: cannot write the summary: No space left on device"),
              std::string::npos)
        << full.errors;
}

// Content that is no level file, or a level file that is not UTF-8, is refused with its file
// named: by the game headless, with a trace, and by the solver. Nothing aborts, nothing hangs.
TEST(GameRun, BadLevelFilesAreRefusedByTheGameAndTheSolverWithoutAnAbortOrAHang) {
    TempDir dir;
    put(dir.file("latin1.txt"), "title Caf\xe9\nbricks 10\nmap\n~~~~~\n~S..W~\n~~~~~\n");
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string says;
    };
    const Case cases[] = {
        {dir.file("latin1.txt"), dir.file("latin1.txt") + ":1:10: not UTF-8"},
        {"/dev/zero", "cannot read \"/dev/zero\": not a regular file"},
        {dir.file("pipe.txt"), "cannot read \"" + dir.file("pipe.txt") + "\": not a regular file"},
    };
    for (const Case& c : cases) {
        for (const char* extra : {"", " --trace "}) {
            const std::string trace = *extra ? std::string(extra) + quoted(dir.file("t")) : "";
            const Outcome r = run(quoted(kGame) + " --headless --level " + quoted(c.file) +
                                  " --data-dir " + quoted(dir.file("data")) + trace);
            EXPECT_EQ(r.exitCode, 2) << c.file << "\n" << r.errors;
            EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        }
        const Outcome solved = run(quoted(kSolver) + " " + quoted(c.file));
        EXPECT_EQ(solved.exitCode, 1) << c.file << "\n" << solved.errors;
        const auto line = nlohmann::json::parse(solved.out, nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << solved.out;
        EXPECT_NE(line["error"].get<std::string>().find(c.says), std::string::npos) << solved.out;
    }
    // A file name that is not UTF-8 is written into the solver's JSON all the same.
    const Outcome named = run(quoted(kSolver) + " " + quoted(dir.file("caf\xe9.txt")));
    EXPECT_EQ(named.exitCode, 1);
    const auto line = nlohmann::json::parse(named.out, nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << named.out;
    EXPECT_EQ(line["file"], dir.file("caf\xef\xbf\xbd.txt"));
}

// A state limit that the machine's memory could not hold is refused for the level, before the
// search starts, with what it would take; a limit that fits is taken.
TEST(GameRun, TheSolverRefusesAStateLimitBeyondTheMachinesMemory) {
    TempDir dir;
    std::string map = "title Big\nbricks 10\nmap\n";
    for (int row = 0; row < 40; ++row) map += (row == 0 ? "S" : ".") + std::string(39, '.') + "\n";
    put(dir.file("big.txt"), map);
    const Outcome refused =
        run(quoted(kSolver) + " --max-states 1000000000000 " + quoted(dir.file("big.txt")));
    EXPECT_EQ(refused.exitCode, 1) << refused.errors;
    EXPECT_NE(refused.errors.find("--max-states 1000000000000 could take"), std::string::npos)
        << refused.errors;
    EXPECT_NE(refused.errors.find("on this 40 x 40 map"), std::string::npos) << refused.errors;
    const auto line = nlohmann::json::parse(refused.out, nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << refused.out;
    EXPECT_NE(line["error"].get<std::string>().find("give a smaller --max-states"),
              std::string::npos);
    const Outcome taken =
        run(quoted(kSolver) + " --max-states 1000 " + quoted(dir.file("big.txt")));
    EXPECT_EQ(taken.errors.find("could take"), std::string::npos) << taken.errors;
    EXPECT_NE(taken.out.find("\"states\""), std::string::npos) << taken.out;
}

// What --level takes, said plainly. Columns: the arguments, the exit status (2 for a bad choice,
// 1 for content refused at start), the end of the refusal.
TEST(GameRun, ALevelOutsideTheListOrAnEmptyListIsNamed) {
    AssetCopy empty;
    put(empty.dir.file("_Configuration/Levels.json"),
        R"({"type": "LevelsConfiguration", "AllLevels": []})");
    TempDir data;
    const std::string game =
        quoted(kGame) + " --headless --data-dir " + quoted(data.path()) + " --level ";
    struct Case {
        std::string command;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {game + "-1", 2, "brickloop: --level -1: the level list has levels 1 to 60\n"},
        {game + "999999", 2, "brickloop: --level 999999: the level list has levels 1 to 60\n"},
        {game + "99999999999999999999", 2,
         "brickloop: --level 99999999999999999999: the level list has levels 1 to 60\n"},
        {empty.env() + game + "1", 1,
         "brickloop: _Configuration/Levels.json: \"AllLevels\" lists no level; the game needs "
         "one\n"},
    };
    for (const auto& [command, exitCode, message] : cases) {
        const Outcome r = run(command);
        EXPECT_EQ(r.exitCode, exitCode) << command;
        EXPECT_EQ(r.errors.substr(r.errors.size() - std::min(r.errors.size(), message.size())),
                  message)
            << r.errors;
    }
}

// SIGTERM and SIGINT end a run as a window close does: the game quits and saves (the quit time
// is in the record), and the exit code says which signal stopped it.
TEST(GameRun, TermAndIntStopAHeadlessRunWithItsQuitSave) {
    for (const int signal : {SIGTERM, SIGINT}) {
        TempDir data;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(kGame.c_str(), kGame.c_str(), "--headless", "--frames", "100000000",
                    "--data-dir", data.path().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The fresh record is saved as soon as the game has read the folder.
        for (int i = 0; i < 600 && !fs::exists(data.file("qzpp")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(data.file("qzpp")));
        ASSERT_EQ(recordIn(data.path())->appQuitTime, 0.0);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const auto record = recordIn(data.path());
        ASSERT_TRUE(record);
        EXPECT_GT(record->appQuitTime, 0.0) << "no quit save";
    }
}

// Two games started on one data folder at the same moment, round after round: one of them owns
// the folder and saves its win, the other plays without saving (and says so). The record is
// readable after every round and never set back, and no save leaves a temporary file behind.
TEST(GameRun, TwoGamesStartedAtOnceNeverBreakTheRecordOrSetItBack) {
    TempDir data;
    TempDir logs;
    int level = 0, starts = 0, contended = 0;
    // Twelve rounds of at most two wins stay below the end of the thirty levels, where the win
    // screen starts the list again.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t games[2];
        for (int g = 0; g < 2; ++g) {
            const std::string log = logs.file(std::to_string(g));
            games[g] = ::fork();
            ASSERT_GE(games[g], 0);
            if (games[g] == 0) {
                const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(out, 1);
                ::dup2(out, 2);
                ::execl(kGame.c_str(), kGame.c_str(), "--headless", "--autoplay", "--data-dir",
                        data.path().c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
        }
        for (const pid_t game : games) {
            int status = 0;
            ASSERT_EQ(::waitpid(game, &status, 0), game);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        int saying = 0;
        for (int g = 0; g < 2; ++g)
            saying += slurp(logs.file(std::to_string(g))).find("another game is using") !=
                      std::string::npos;
        EXPECT_LE(saying, 1);
        contended += saying;
        const auto record = recordIn(data.path());
        ASSERT_TRUE(record) << "unreadable: " << slurp(data.file("qzpp"));
        ASSERT_GT(record->Level, level) << "the progress was set back";
        // One win saved when the two met (the other said it saves nothing), two when one came
        // after the other: no win is lost without a word.
        EXPECT_EQ(record->Level - level, 2 - saying);
        EXPECT_EQ(record->globalLevelDoneCount - starts, 2 - saying);
        level = record->Level;
        starts = record->globalLevelDoneCount;
        for (const auto& entry : fs::directory_iterator(data.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
    }
    EXPECT_GT(contended, 0) << "the two games never met";
}
