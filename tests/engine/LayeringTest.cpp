#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The layers are ranked engine < game, render < app: a folder includes only from the folders
// below it. GL headers belong to render/ and app/ alone.
TEST(Layering, NoIncludeGoesAgainstTheRankOfTheLayers) {
    namespace fs = std::filesystem;
    struct Rule {
        const char* folder;
        std::vector<std::string> forbidden;
    };
    const Rule rules[] = {
        {"engine", {"game/", "render/", "app/", "tools/", "GLES", "GLFW", "EGL/", "emscripten/html5"}},
        {"game", {"render/", "app/", "tools/", "GLES", "GLFW", "EGL/"}},
        {"render", {"game/", "app/", "tools/"}},
    };
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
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
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                for (const std::string& bad : rule.forbidden)
                    if (m[1].str().rfind(bad, 0) == 0)
                        faults.push_back(fs::relative(entry.path(), BRICKLOOP_SOURCE_DIR).string() +
                                         ":" + std::to_string(number) + ": includes " + m[1].str());
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        return all;
    }();
}
