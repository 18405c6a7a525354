/*
 * Reads the configuration folder, picks the class to load from its name, and checks each field as
 * it is read. The ReadField overloads follow one pattern: an absent key leaves the output alone, a
 * bad value throws a ContentError, and the output is assigned last, so a refused value never
 * reaches it.
 */
#include "game/core/Configuration.h"

#include <cstdio>
#include <limits>

#include "engine/core/Errors.h"
#include "game/core/AssetsConfiguration.h"
#include "game/core/AudioConfiguration.h"
#include "game/core/EditorConfiguration.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/LevelsConfiguration.h"

namespace game {

namespace {

// Reports the JSON type found, such as "string", rather than the value.
[[noreturn]] void wrongType(const std::string& file, const char* key, const char* expected,
                            const nlohmann::json& value) {
    throw engine::ContentError(file + ": field \"" + key + "\" must be " + expected + ", not " +
                               value.type_name());
}

[[noreturn]] void outOfRange(const std::string& file, const char* key, const std::string& range,
                             const nlohmann::json& value) {
    throw engine::ContentError(file + ": field \"" + key + "\" must be from " + range + ", not " +
                               value.dump());
}

// Keeps bounds short in messages: 0.5 prints as "0.5", where std::to_string would give "0.500000".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Gives the loaders one common signature, turning the typed pointer into a base pointer, so that
// they fit in one table.
template <class T>
std::unique_ptr<Configuration> loadAs() {
    return Configuration::Load<T>();
}

}  // namespace

std::vector<engine::Resources::JsonAsset> Configuration::LoadFolder() {
    return engine::Resources::LoadAllJson(kFolder);
}

std::string Configuration::AssetType(const engine::Resources::JsonAsset& asset) {
    // Checked before the lookup, so that a file holding a list or a bare number gets a message of
    // its own.
    if (!asset.data.is_object())
        throw engine::ContentError(asset.path + ": a configuration asset is a JSON object, not " +
                                   std::string(asset.data.type_name()));
    auto it = asset.data.find("type");
    if (it == asset.data.end() || !it->is_string())
        throw engine::ContentError(asset.path +
                                   ": needs a \"type\" field naming its configuration class");
    return it->get<std::string>();
}

// Null means either that the name is not in the table or that the folder holds no asset of that
// class. A new configuration class needs an entry here to be loaded by name.
std::unique_ptr<Configuration> Configuration::Load(std::string_view typeName) {
    using Loader = std::unique_ptr<Configuration> (*)();
    static const std::pair<std::string_view, Loader> kClasses[] = {
        {"GameplayConfiguration", &loadAs<GameplayConfiguration>},
        {"GUIConfiguration", &loadAs<GUIConfiguration>},
        {"LevelsConfiguration", &loadAs<LevelsConfiguration>},
        {"AudioConfiguration", &loadAs<AudioConfiguration>},
        {"AssetsConfiguration", &loadAs<AssetsConfiguration>},
        {"EditorConfiguration", &loadAs<EditorConfiguration>},
    };
    for (const auto& [name, load] : kClasses)
        if (name == typeName) return load();
    return nullptr;
}

std::string Configuration::AsyncPath(std::string typeName) {
    static constexpr std::string_view kWord = "Configuration";
    // Searches again from the same position, because the erase moves the remaining text there. For
    // "GameplayConfiguration" the word is found at 8, "Gameplay" is left, and the next search
    // finds nothing.
    for (size_t at = typeName.find(kWord); at != std::string::npos; at = typeName.find(kWord, at))
        typeName.erase(at, kWord.size());
    return std::string(kFolder) + "/" + typeName;
}

void Configuration::ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                              float& out, double min, double max) {
    auto it = data.find(key);
    if (it == data.end()) return;
    // Whole numbers pass too, so 3 is as good as 3.0.
    if (!it->is_number()) wrongType(file, key, "a number", *it);
    const double v = it->get<double>();
    // The limits are tested in double, before narrowing to float. Written as a negation, the test
    // also refuses NaN, which fails both comparisons.
    if (!(v >= min && v <= max)) outOfRange(file, key, number(min) + " to " + number(max), *it);
    out = static_cast<float>(v);
}

void Configuration::ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                              int& out, int min, int max) {
    auto it = data.find(key);
    if (it == data.end()) return;
    // A number written with a decimal point is refused even when it is whole, such as 5.0.
    if (!it->is_number_integer()) wrongType(file, key, "a whole number", *it);
    // Whole numbers past the signed 64-bit range are unsigned ones, out of any range here.
    const bool huge = it->is_number_unsigned() &&
                      it->get<std::uint64_t>() >
                          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Compares in 64 bits, so 3000000000 is refused instead of wrapping round to a negative int.
    const bool fits = !huge && it->get<std::int64_t>() >= min && it->get<std::int64_t>() <= max;
    if (!fits) outOfRange(file, key, std::to_string(min) + " to " + std::to_string(max), *it);
    out = it->get<int>();
}

void Configuration::ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                              bool& out) {
    auto it = data.find(key);
    if (it == data.end()) return;
    // The numbers 0 and 1 do not count as booleans.
    if (!it->is_boolean()) wrongType(file, key, "true or false", *it);
    out = it->get<bool>();
}

void Configuration::ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                              std::string& out) {
    auto it = data.find(key);
    if (it == data.end()) return;
    if (!it->is_string()) wrongType(file, key, "a text", *it);
    out = it->get<std::string>();
}

void Configuration::ReadField(const nlohmann::json& data, const std::string& file, const char* key,
                              std::vector<std::string>& out) {
    auto it = data.find(key);
    if (it == data.end()) return;
    if (!it->is_array()) wrongType(file, key, "a list of texts", *it);
    // Collected aside, so that a bad entry halfway leaves the old list whole. An empty JSON list
    // is valid and empties the output.
    std::vector<std::string> values;
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        if (!v.is_string())
            throw engine::ContentError(file + ": field \"" + key + "\" entry " + std::to_string(i) +
                                       " must be a text, not " + v.type_name());
        values.push_back(v.get<std::string>());
    }
    out = std::move(values);
}

}  // namespace game
