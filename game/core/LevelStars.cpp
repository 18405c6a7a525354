/*
 * Scores wins against a par and keeps the best score of each level in a JSON file. Reading fills a
 * map, recording changes it in memory alone, and saving writes the whole map back, so a new best
 * lasts only if a save follows. A read that could not preserve the old content turns saving off
 * for that object.
 */
#include "game/core/LevelStars.h"

#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "game/core/PlayerProgressHelper.h"

namespace game {

namespace {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

}  // namespace

// With par 4, up to 4 swipes give three stars, 5 or 6 give two, and 7 or more give one.
int LevelStars::For(int swipes, int par) {
    if (par <= 0 || swipes <= par) return 3;
    return swipes <= par + 2 ? 2 : 1;
}

std::string LevelStars::FilePath() {
    return engine::Application::persistentDataPath() + "/stars.json";
}

LevelStars LevelStars::Read() {
    LevelStars stars;
    engine::FileSystem& fs = engine::FileSystem::Get();
    const std::string path = FilePath();
    // The lock is this game's: what an interrupted save left behind can go.
    if (PlayerProgressHelper::SavesProgress()) fs.RemoveTemporaries(path);
    if (!fs.Exists(path)) return stars;
    std::string error;
    const std::optional<std::string> text = fs.ReadAll(path, &error);
    if (!text) {
        engine::Log::Error("LevelStars: " + error + "; the stars won are not saved this time");
        // The file exists but its content is unknown, so a later save could wipe out stars.
        stars.saves_ = false;
        return stars;
    }
    // The false turns parse exceptions off: broken text yields a discarded value, which is no
    // object and takes the branch below.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        const std::string kept = path + ".unreadable";
        // Saving stays on only after the copy has been written. Without the lock no copy is tried,
        // and saving goes off too.
        if (PlayerProgressHelper::SavesProgress() && fs.WriteAtomic(kept, *text, &error)) {
            engine::Log::Warning("LevelStars: " + quoted(path) +
                                 " holds no stars; its content is "
                                 "kept in " +
                                 quoted(kept));
        } else {
            engine::Log::Warning("LevelStars: " + quoted(path) +
                                 " holds no stars; nothing is "
                                 "saved over it");
            stars.saves_ = false;
        }
        return stars;
    }
    for (const auto& [level, value] : parsed.items()) {
        // The range is checked at full width before narrowing: 4294967298 read as a 32-bit int
        // would pass for 2.
        if (value.is_number_integer() && value.get<long long>() >= 1 && value.get<long long>() <= 3)
            stars.best_[level] = value.get<int>();
        else
            engine::Log::Warning("LevelStars: " + quoted(path) + ": the stars of " + quoted(level) +
                                 " are not 1 to 3; left out");
    }
    return stars;
}

int LevelStars::Best(const std::string& level) const {
    const auto it = best_.find(level);
    return it == best_.end() ? 0 : it->second;
}

bool LevelStars::Record(const std::string& level, int stars) {
    // A tie returns false as well, and a level not yet in the map counts as 0.
    if (stars <= Best(level)) return false;
    best_[level] = stars;
    return true;
}

void LevelStars::Save() const {
    if (!saves_ || !PlayerProgressHelper::SavesProgress()) return;
    const nlohmann::json json(best_);
    const std::string path = FilePath();
    std::string error;
    if (!engine::FileSystem::Get().WriteAtomic(path, json.dump(), &error))
        engine::Log::Error("LevelStars: the stars were not saved to " + quoted(path) + ": " +
                           error);
}

}  // namespace game
