#pragma once

#include <string>

namespace engine {

/// A small key-value store kept in the data folder ("prefs.json"), written through on every set.
struct PlayerPrefs {
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    /// Deletes every entry.
    static void DeleteAll();
};

}  // namespace engine
