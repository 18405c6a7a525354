#include "engine/io/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Errors.h"
#include "engine/io/FileSystem.h"

#ifndef BRICKLOOP_ASSET_DIR
#define BRICKLOOP_ASSET_DIR "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& rootPath() {
    static std::string root = [] {
        if (const char* env = std::getenv("BRICKLOOP_ASSETS"); env && *env) return std::string(env);
        return std::string(BRICKLOOP_ASSET_DIR);
    }();
    return root;
}

// Line and column (from 1) of a byte offset.
std::pair<int, int> lineColumn(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}
}  // namespace

const std::string& Resources::root() { return rootPath(); }
void Resources::SetRoot(std::string path) { rootPath() = std::move(path); }

std::string Resources::Resolve(const std::string& relativePath) {
    const fs::path rel(relativePath);
    if (relativePath.empty() || rel.is_absolute())
        throw ContentError(relativePath + ": asset paths are relative to the asset folder");
    for (const auto& part : rel)
        if (part == "..")
            throw ContentError(relativePath + ": asset path leaves the asset folder");
    return (fs::path(root()) / rel).string();
}

std::string Resources::ReadText(const std::string& relativePath) {
    const std::string full = Resolve(relativePath);
    std::string error;
    auto text = FileSystem::Get().ReadAll(full, &error);
    if (!text) throw ContentError(relativePath + ": " + error);
    return *text;
}

std::vector<Resources::JsonAsset> Resources::LoadAllJson(const std::string& folder) {
    const std::string dir = Resolve(folder);
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<JsonAsset> out;
    for (const std::string& name : names) {
        const std::string rel = folder + "/" + name;
        out.push_back({rel, ParseJson(ReadText(rel), rel)});
    }
    return out;
}

nlohmann::json ParseJson(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        auto [line, column] = lineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        const size_t colon = what.find(": ", what.find("parse error"));
        const std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        throw ContentError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                           ": " + reason);
    }
}

}  // namespace engine
