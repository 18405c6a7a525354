#include "game/core/PlayerProgressHelper.h"

#include <memory>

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

// What the last read of the record settled for the save file it read.
struct Claim {
    std::string path;                        // the save file read
    std::unique_ptr<engine::FileLock> lock;  // the data folder's, when this game holds it
    bool saves = false;
};

Claim& claim() {
    static Claim c;
    return c;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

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

std::string PlayerProgressHelper::UnreadableFilePath() {
    return SaveFilePath() + ".unreadable";
}

std::string PlayerProgressHelper::LockFilePath() {
    return SaveFilePath() + ".lock";
}

bool PlayerProgressHelper::SavesProgress() {
    const Claim& c = claim();
    return c.saves && c.path == SaveFilePath();
}

PlayerProgressHelper::Found PlayerProgressHelper::ReadSaveText(std::string& content) {
    engine::FileSystem& fs = engine::FileSystem::Get();
    const std::string& path = SaveFilePath();
    Claim& c = claim();
    if (c.path != path) c = Claim{path, nullptr, false};  // lets go of the folder read before
    c.saves = false;
    bool busy = false;
    if (!c.lock) {
        std::string why;
        c.lock = fs.Lock(LockFilePath(), &busy, &why);
        if (busy)
            engine::Log::Warning("PlayerProgressHelper: another game is using the data folder " +
                                 quoted(engine::Application::persistentDataPath()) +
                                 "; this one plays on without saving its progress");
        else if (!c.lock)
            // Where no lock can be made no save can be written either, as a rule: the saves go
            // on and report their own failures.
            engine::Log::Warning("PlayerProgressHelper: " + why + "; saving without the lock");
        if (c.lock) {
            // Nobody else writes here now: what killed saves left behind can go.
            fs.RemoveTemporaries(path);
            fs.RemoveTemporaries(UnreadableFilePath());
        }
    }
    if (!fs.Exists(path)) {
        c.saves = !busy;
        return Found::Nothing;
    }
    std::string error;
    std::optional<std::string> text = fs.ReadAll(path, &error);
    if (!text) {
        // The record may be good and only out of reach for now: it is never replaced for that.
        engine::Log::Error("PlayerProgressHelper: " + error +
                           "; playing with a fresh record and saving nothing over the file");
        return Found::Unreadable;
    }
    c.saves = !busy;
    content = std::move(*text);
    return Found::Text;
}

void PlayerProgressHelper::WriteSaveText(const std::string& text) {
    if (!SavesProgress()) return;
    const std::string& path = SaveFilePath();
    std::string error;
    if (!engine::FileSystem::Get().WriteAtomic(path, text, &error))
        engine::Log::Error("PlayerProgressHelper: the progress was not saved to " + quoted(path) +
                           ": " + error);
}

void PlayerProgressHelper::SetAsideUnreadable(const std::string& content) {
    const std::string& path = SaveFilePath();
    if (!SavesProgress() || content.empty()) {
        engine::Log::Warning("PlayerProgressHelper: " + quoted(path) +
                             " holds no readable progress record; starting a fresh one");
        return;
    }
    const std::string kept = UnreadableFilePath();
    std::string error;
    if (!engine::FileSystem::Get().WriteAtomic(kept, content, &error)) {
        claim().saves = false;
        engine::Log::Error("PlayerProgressHelper: " + quoted(path) +
                           " holds no readable progress record, and its content cannot be kept (" +
                           error + "); playing with a fresh record and saving nothing over it");
        return;
    }
    engine::Log::Warning("PlayerProgressHelper: " + quoted(path) +
                         " holds no readable progress record; its content is kept in " +
                         quoted(kept) + " and a fresh record starts");
}

void PlayerProgressHelper::ReportDefaulted(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::string names;
    for (const std::string& key : keys) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    engine::Log::Warning("PlayerProgressHelper: " + quoted(SaveFilePath()) + ": " + names +
                         (keys.size() == 1 ? " holds a value" : " hold values") +
                         " of another kind; the default is used");
}

}  // namespace game
