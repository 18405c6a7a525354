#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace

// The layers are ranked engine < game, render < app: a folder includes only from the folders
// below it. GL headers belong to render/ and app/ alone, and so does OpenAL: the engine plays
// sound through a device it is given. The renderer's demo scene (demo/) is a fixture of its
// tests and benchmark: it draws without the game, and no layer ships it.
TEST(Layering, NoIncludeGoesAgainstTheRankOfTheLayers) {
    namespace fs = std::filesystem;
    struct Rule {
        const char* folder;
        std::vector<std::string> forbidden;
    };
    const Rule rules[] = {
        {"engine",
         {"game/", "render/", "app/", "tools/", "demo/", "GLES", "GLFW", "EGL/", "emscripten/html5",
          "AL/"}},
        {"game", {"render/", "app/", "tools/", "demo/", "GLES", "GLFW", "EGL/", "AL/"}},
        {"render", {"game/", "app/", "tools/", "demo/"}},
        {"app", {"demo/"}},
        {"demo", {"game/", "tools/"}},
    };
    std::vector<std::string> faults;
    for (const Rule& rule : rules) {
        const fs::path root = fs::path(BRICKLOOP_SOURCE_DIR) / rule.folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                const std::optional<std::string> included = includedPath(line);
                if (!included) continue;
                for (const std::string& bad : rule.forbidden)
                    if (included->rfind(bad, 0) == 0)
                        faults.push_back(fs::relative(entry.path(), BRICKLOOP_SOURCE_DIR).string() +
                                         ":" + std::to_string(number) + ": includes " + *included);
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        return all;
    }();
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
