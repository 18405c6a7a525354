#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The path of an `#include <...>` or `#include "..."` line (spaces allowed around the `#`).
std::optional<std::string> includedPath(std::string_view line) {
    const auto skipSpaces = [&](size_t at) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        return at;
    };
    size_t at = skipSpaces(0);
    if (at >= line.size() || line[at] != '#') return std::nullopt;
    at = skipSpaces(at + 1);
    constexpr std::string_view kInclude = "include";
    if (line.substr(at, kInclude.size()) != kInclude) return std::nullopt;
    at = skipSpaces(at + kInclude.size());
    if (at >= line.size() || (line[at] != '<' && line[at] != '"')) return std::nullopt;
    const char close = line[at] == '<' ? '>' : '"';
    const size_t end = line.find(close, at + 1);
    if (end == std::string_view::npos || end == at + 1) return std::nullopt;
    return std::string(line.substr(at + 1, end - at - 1));
}

namespace fs = std::filesystem;

// Every folder of code has a rank and includes only from the folders below it, so that nothing
// includes upward and no two folders include each other:
//   engine < game < solver < app < difftest, with render beside game (on the engine alone);
//   demo, the renderer's fixture without the game (its viewer opens the app's window);
//   on top the programs and harnesses: tools (executables only), bench, fuzz and tests.
// GL, OpenAL, the window and the browser's headers belong to render, app and demo (and the
// tests): the engine plays sound through a device it is given.
struct Rank {
    const char* folder;
    std::vector<std::string> includes;  // the folders it may include from, besides its own
    bool platform;                      // may include GL, GLFW, EGL and Emscripten headers
};
const Rank kRanks[] = {
    {"engine", {}, false},
    {"game", {"engine"}, false},
    {"render", {"engine"}, true},
    {"solver", {"engine", "game"}, false},
    {"app", {"engine", "game", "render", "solver"}, true},
    {"difftest", {"engine", "game", "solver", "app"}, false},
    {"demo", {"engine", "render", "app"}, true},
    {"tools", {"engine", "game", "render", "solver", "app", "difftest"}, false},
    {"bench", {"engine", "game", "render", "solver", "app", "demo"}, false},
    {"fuzz", {"engine", "game"}, false},
    {"tests", {"engine", "game", "render", "solver", "app", "difftest", "demo", "fuzz"}, true},
};
const char* const kPlatformHeaders[] = {"GLES", "GLFW", "EGL/", "AL/", "emscripten/"};

const Rank* rankOf(std::string_view folder) {
    for (const Rank& r : kRanks)
        if (folder == r.folder) return &r;
    return nullptr;
}

bool isCode(const fs::path& p) {
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// The source tree's top-level folders that hold code (build folders left out).
std::vector<std::string> codeFolders() {
    std::vector<std::string> folders;
    for (const auto& top : fs::directory_iterator(BRICKLOOP_SOURCE_DIR)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build")) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path()))
            if (entry.is_regular_file() && isCode(entry.path())) {
                folders.push_back(name);
                break;
            }
    }
    return folders;
}

std::string lines(const std::vector<std::string>& all) {
    std::string text;
    for (const auto& l : all) text += l + "\n";
    return text;
}

}  // namespace

TEST(Layering, EveryFolderOfCodeHasARank) {
    std::vector<std::string> unranked;
    for (const std::string& folder : codeFolders())
        if (!rankOf(folder)) unranked.push_back(folder + "/ holds code and has no rank");
    EXPECT_TRUE(unranked.empty()) << lines(unranked);
}

TEST(Layering, NoIncludeGoesAgainstTheRankOfTheFolders) {
    std::vector<std::string> faults;
    for (const Rank& rank : kRanks) {
        const fs::path root = fs::path(BRICKLOOP_SOURCE_DIR) / rank.folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !isCode(entry.path())) continue;
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                const std::optional<std::string> included = includedPath(line);
                if (!included) continue;
                const std::string top = included->substr(0, included->find('/'));
                bool bad = top != rank.folder && rankOf(top) &&
                           std::find(rank.includes.begin(), rank.includes.end(), top) ==
                               rank.includes.end();
                for (const char* header : kPlatformHeaders)
                    bad = bad || (!rank.platform && included->starts_with(header));
                if (bad)
                    faults.push_back(fs::relative(entry.path(), BRICKLOOP_SOURCE_DIR).string() +
                                     ":" + std::to_string(number) + ": includes " + *included);
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

// tools/ holds programs; a library they share has a folder and a rank of its own.
TEST(Layering, ToolsHoldsProgramsOnly) {
    std::vector<std::string> faults;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(BRICKLOOP_SOURCE_DIR) / "tools")) {
        if (!entry.is_regular_file() || !isCode(entry.path())) continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (entry.path().extension() == ".h" || text.find("int main(") == std::string::npos)
            faults.push_back(fs::relative(entry.path(), BRICKLOOP_SOURCE_DIR).string() +
                             " is not a program's source");
    }
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

// The scan above is only as good as its reading of include lines.
TEST(Layering, IncludeLinesAreReadInEveryFormTheCodeUses) {
    EXPECT_EQ(includedPath("#include \"game/core/Tags.h\""), "game/core/Tags.h");
    EXPECT_EQ(includedPath("  #  include <GLES3/gl3.h>  // why"), "GLES3/gl3.h");
    EXPECT_EQ(includedPath("#\tinclude\t<EGL/egl.h>"), "EGL/egl.h");
    EXPECT_EQ(includedPath("// #include \"app/Options.h\""), std::nullopt);
    EXPECT_EQ(includedPath("#define include"), std::nullopt);
    EXPECT_EQ(includedPath("#include <unclosed"), std::nullopt);
    EXPECT_EQ(includedPath("#pragma once"), std::nullopt);
}
