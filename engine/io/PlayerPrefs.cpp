/*
 * Stores preferences as one JSON object in a file. Each lookup or change parses that file anew,
 * and a change writes the whole object back, so no state is kept between calls. Write and delete
 * failures are logged, not returned to the caller.
 */
#include "engine/io/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"

namespace engine {

namespace {
std::string prefsPath() {
    return Application::persistentDataPath() + "/prefs.json";
}

nlohmann::json load() {
    auto& fs = FileSystem::Get();
    const std::string path = prefsPath();
    if (!fs.Exists(path)) return nlohmann::json::object();
    auto text = fs.ReadAll(path, nullptr);
    if (!text) return nlohmann::json::object();
    // The false turns parse exceptions off; bad text yields a discarded value, tested next. Valid
    // JSON that is not an object, such as "[1]", is turned down too, since the callers look up
    // keys.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("PlayerPrefs: \"" + path + "\" is not a preference file; starting empty");
        return nlohmann::json::object();
    }
    return j;
}

void save(const nlohmann::json& j) {
    std::string error;
    if (!FileSystem::Get().WriteAtomic(prefsPath(), j.dump(), &error))
        Log::Error("PlayerPrefs: " + error);
}
}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) {
    return load().contains(key);
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    const auto j = load();
    auto it = j.find(key);
    // A value of another type gives the fallback as well: "5" stored as a string is not an
    // integer.
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto j = load();
    j[key] = value;
    save(j);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    const auto j = load();
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto j = load();
    j[key] = value;
    save(j);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto j = load();
    // erase returns how many entries went, so a missing key causes no write.
    if (j.erase(key)) save(j);
}

void PlayerPrefs::DeleteAll() {
    std::string error;
    // Without the file, the next load starts from an empty object.
    if (!FileSystem::Get().Remove(prefsPath(), &error)) Log::Error("PlayerPrefs: " + error);
}

}  // namespace engine
