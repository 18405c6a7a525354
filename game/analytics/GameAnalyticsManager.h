#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

/// The events the game can report to a game-analytics service. Not wired to a service: every
/// report does nothing.
class GameAnalyticsManager final : public engine::Behaviour<GameAnalyticsManager> {
public:
    /// The first one created in the scene (set in Awake).
    static GameAnalyticsManager* instance() { return _instance.get(); }

    void Awake() override;
    void Start() override {}
    void OnApplicationPause(bool /*paused*/) override {}

    void GameStartEvent() {}
    void GameEndEvent() {}
    void LevelStartEvent(int /*level*/) {}
    void LevelCompleteEvent(int /*level*/, int /*stars*/) {}
    void LevelFailedEvent(int /*level*/) {}
    void StageStartEvent(int /*level*/, const std::string& /*stage*/,
                         const std::string& /*tower*/) {}
    void StageCompleteEvent(int /*level*/, const std::string& /*stage*/,
                            const std::string& /*tower*/, bool /*perfect*/) {}
    void StageFailedEvent(int /*level*/, const std::string& /*stage*/,
                          const std::string& /*tower*/) {}

private:
    inline static engine::Ref<GameAnalyticsManager> _instance;
};

}  // namespace game
