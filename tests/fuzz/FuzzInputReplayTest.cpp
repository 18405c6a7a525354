#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTarget.h"

// The fuzz targets' committed inputs, replayed through the same targets in the normal builds
// (and so under the sanitizers of the asan build): the seed corpus, and every input that once
// made a target fail, kept so that the fault stays mended.
namespace {

namespace fs = std::filesystem;

fs::path fuzzFolder() {
    return fs::path(BRICKLOOP_SOURCE_DIR) / "fuzz";
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs every file of fuzz/<target>/<kind> through its target; returns how many ran.
size_t replay(const char* kind) {
    size_t ran = 0;
    for (const fuzz::FuzzTarget& target : fuzz::AllTargets()) {
        for (const fs::path& file : filesIn(fuzzFolder() / target.name / kind)) {
            const std::string input = readFile(file);
            SCOPED_TRACE(file.string());
            try {
                target.run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
            } catch (const std::exception& e) {
                ADD_FAILURE() << target.name << " fails on " << file << ": " << e.what();
            } catch (...) {
                ADD_FAILURE() << target.name << " fails on " << file
                              << " with an unknown exception";
            }
            ++ran;
        }
    }
    return ran;
}

}  // namespace

TEST(FuzzInputs, EveryTargetHasASeedCorpusAndItReplaysClean) {
    for (const fuzz::FuzzTarget& target : fuzz::AllTargets())
        EXPECT_FALSE(filesIn(fuzzFolder() / target.name / "corpus").empty())
            << "no seed corpus in fuzz/" << target.name << "/corpus";
    EXPECT_GT(replay("corpus"), 0u);
}

TEST(FuzzInputs, EveryRegressionInputReplaysClean) {
    EXPECT_GT(replay("regressions"), 0u);
}

// A folder under fuzz/ with inputs but no target would never be replayed.
TEST(FuzzInputs, EveryInputFolderBelongsToATarget) {
    for (const auto& entry : fs::directory_iterator(fuzzFolder())) {
        if (!entry.is_directory() || entry.path().filename() == "targets") continue;
        const std::string name = entry.path().filename().string();
        const auto targets = fuzz::AllTargets();
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                                [&](const fuzz::FuzzTarget& t) { return name == t.name; }))
            << "fuzz/" << name << " is no fuzz target's folder";
    }
}
