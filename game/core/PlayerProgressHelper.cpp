#include "game/core/PlayerProgressHelper.h"

#include "engine/io/Application.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"

namespace game {

namespace {
struct SavePathCache {
    std::string dataFolder;
    std::string path;
    bool computed = false;
};
}  // namespace

const std::string& PlayerProgressHelper::SaveFilePath() {
    static SavePathCache cache;
    const std::string& folder = engine::Application::persistentDataPath();
    if (!cache.computed || cache.dataFolder != folder) {
        cache.dataFolder = folder;
        cache.path = folder + "/qzpp";
        cache.computed = true;
    }
    return cache.path;
}

std::optional<std::string> PlayerProgressHelper::ReadSaveText() {
    engine::FileSystem& fs = engine::FileSystem::Get();
    const std::string& path = SaveFilePath();
    if (!fs.Exists(path)) return std::nullopt;
    std::string error;
    std::optional<std::string> text = fs.ReadAll(path, &error);
    if (!text) {
        engine::Log::Warning("PlayerProgressHelper: " + error);
        return std::string();
    }
    return text;
}

void PlayerProgressHelper::WriteSaveText(const std::string& text) {
    const std::string& path = SaveFilePath();
    std::string error;
    if (!engine::FileSystem::Get().WriteAtomic(path, text, &error))
        engine::Log::Error("PlayerProgressHelper: the progress was not saved to \"" + path +
                           "\": " + error);
}

void PlayerProgressHelper::ReportUnreadable() {
    engine::Log::Warning("PlayerProgressHelper: \"" + SaveFilePath() +
                         "\" holds no readable progress record; starting a fresh one");
}

}  // namespace game
