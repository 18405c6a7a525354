#pragma once

#include "game/core/ConfigurationAsset.h"

namespace game {

/// Tuning values of movement, tower and outcome.
class GameplayConfiguration final : public ConfigurationAsset<GameplayConfiguration> {
public:
    /// Per tower index: the overshoot distance and the extra move time of a tower brick.
    float offsetForBrickInTower = 0.08f;
    /// Units per second of the tower bricks' moves.
    float speedOfTower = 6.0f;
    /// Balls per square unit of a closed wall's extent.
    int ballsPerSquare = 2;
    /// World distance at which the swipe input reads the next swipe.
    float distanceBetweenTopAndBottomToReadMove = 0.4f;
    /// Seconds between two laid wall bricks.
    float delayBetweenNextWallBricks = 0.05f;
    /// Seconds per brick still carried before a lost level ends.
    float failScreenTime = 0.15f;

    /// Maintenance: deletes the progress file and every stored preference.
    static void ClearAllGameFiles();

protected:
    void Read(const nlohmann::json& data, const std::string& file) override;
};

}  // namespace game
