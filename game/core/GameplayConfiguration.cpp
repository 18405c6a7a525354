#include "game/core/GameplayConfiguration.h"

#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/PlayerProgressHelper.h"

namespace game {

// The ranges keep every level finite: at the ends of them a 99-brick tower still moves, lays its
// wall and falls in a minute or two, and a swipe is still read once the tower stands.
void GameplayConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    ReadField(data, file, "offsetForBrickInTower", offsetForBrickInTower, 0.0, 0.5);
    ReadField(data, file, "speedOfTower", speedOfTower, 0.5, 1000.0);
    ReadField(data, file, "ballsPerSquare", ballsPerSquare, 1, 100);
    ReadField(data, file, "distanceBetweenTopAndBottomToReadMove",
              distanceBetweenTopAndBottomToReadMove, 0.001, 1.0);
    ReadField(data, file, "delayBetweenNextWallBricks", delayBetweenNextWallBricks, 0.0, 1.0);
    ReadField(data, file, "failScreenTime", failScreenTime, 0.0, 1.0);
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
