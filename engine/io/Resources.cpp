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

// Reads a JSON text without building it and keeps the parser's first refusal.
class FirstParseError final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string& lastToken,
                     const nlohmann::json::exception& e) override {
        // A syntax error is the last byte read; a number too large is the whole number read,
        // which is placed at its first byte.
        constexpr int kNumberOverflow = 406;
        const bool wholeNumber = e.id == kNumberOverflow && lastToken.size() < at;
        position = wholeNumber ? at - lastToken.size() + 1 : at;
        what = e.what();
        return false;
    }

    std::size_t position = 0;  ///< bytes read up to the place of the error, from 1
    std::string what;
};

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

const std::string& Resources::root() {
    return rootPath();
}
void Resources::SetRoot(std::string path) {
    rootPath() = std::move(path);
}

std::string Resources::Resolve(const std::string& relativePath) {
    const fs::path rel(relativePath);
    if (relativePath.empty()) throw ContentError("asset path is empty");
    if (rel.is_absolute())
        throw ContentError(Printable(relativePath) +
                           ": asset paths are relative to the asset folder");
    // The system reads a path up to its first NUL: "levels/..\0" would open "levels/..".
    if (relativePath.find('\0') != std::string::npos)
        throw ContentError(Printable(relativePath) + ": asset path holds a NUL byte");
    for (const auto& part : rel)
        if (part == "..")
            throw ContentError(Printable(relativePath) + ": asset path leaves the asset folder");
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
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) return parsed;
    // Not JSON: read it again for the place and the reason. Every refusal of the parser comes
    // through here, a syntax error as well as a number too large for a double ("1e999").
    FirstParseError first;
    nlohmann::json::sax_parse(text, &first);
    auto [line, column] = lineColumn(text, first.position > 0 ? first.position - 1 : 0);
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...",
    // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
    std::string reason = first.what.empty() ? "not valid JSON" : first.what;
    const size_t tag = reason.find("] ");
    if (reason.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
        reason.erase(0, tag + 2);
    if (reason.rfind("parse error", 0) == 0)
        if (const size_t colon = reason.find(": "); colon != std::string::npos)
            reason.erase(0, colon + 2);
    throw ContentError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                       reason);
}

}  // namespace engine
