#include "game/core/GameplayConfiguration.h"

#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/PlayerProgressHelper.h"

namespace game {

void GameplayConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    ReadField(data, file, "offsetForBrickInTower", offsetForBrickInTower);
    ReadField(data, file, "speedOfTower", speedOfTower);
    ReadField(data, file, "ballsPerSquare", ballsPerSquare);
    ReadField(data, file, "distanceBetweenTopAndBottomToReadMove",
              distanceBetweenTopAndBottomToReadMove);
    ReadField(data, file, "delayBetweenNextWallBricks", delayBetweenNextWallBricks);
    ReadField(data, file, "failScreenTime", failScreenTime);
}

void GameplayConfiguration::ClearAllGameFiles() {
    engine::FileSystem& fs = engine::FileSystem::Get();
    const std::string& path = PlayerProgressHelper::SaveFilePath();
    std::string error;
    if (fs.Exists(path) && !fs.Remove(path, &error))
        engine::Log::Error("GameplayConfiguration: " + error);
    engine::PlayerPrefs::DeleteAll();
    engine::Log::Info("All data cleared!");
}

}  // namespace game
