#include <gtest/gtest.h>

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

}  // namespace

// The same options and seed give the same run: every slide, brick, ball (their colours come
// from the shared generator) and report, frame for frame.
TEST(Determinism, TheSameSwipesAndSeedGiveTheSameTraceTwice) {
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
}
