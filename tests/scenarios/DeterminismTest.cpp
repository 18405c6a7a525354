#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "support/TempDir.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// FNV-1a, 64 bits.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// The trace of level 8 autoplayed with seed 7, pinned: every slide, brick, ball, state and log
// line of the run, frame for frame. A change that is meant to alter what the game does updates
// this figure in the same commit and says there why; any other change must leave it as it is.
// (scripts/fingerprint prints the same run's SHA-256, beside four others.)
// Last changed when the trace began to record every panel opened and closed ("panel"), every
// press as "press" (it was "button") and the stars of a win ("stars"); the game's own events are
// as they were.
constexpr std::uint64_t kLevel8Seed7Trace = 0xc84995996c06ee65ull;

}  // namespace

// The same options and seed give the same run: every slide, brick, ball (their colours come
// from the shared generator) and report, frame for frame, and the run it gave when the figure
// above was taken.
TEST(Determinism, TheSameSwipesAndSeedGiveThePinnedTraceEveryTime) {
    testing_support::TempDir dir;
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        testing_support::TempDir data;
        app::Options options;
        options.headless = true;
        options.level = "8";
        options.autoplay = true;
        options.seed = 7u;
        options.dataDir = data.path();
        options.trace = dir.file("trace" + std::to_string(run) + ".jsonl");
        std::string error;
        int exitCode = 0;
        ASSERT_TRUE(app::PlayHeadless(options, error, exitCode)) << error;
        traces[run] = read(options.trace);
    }
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_NE(traces[0].find("\"event\":\"ballCloned\""), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(hashOf(traces[0]), kLevel8Seed7Trace)
        << "the trace changed: 0x" << std::hex << hashOf(traces[0]);
}
