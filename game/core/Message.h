#pragma once

namespace game {

/// Event names on the scene's messenger.
struct Message {
    /// Broadcast before the state changes, with (new state, previous state).
    static constexpr const char* PreGameStateChange = "PreGameStateChange";
    /// Broadcast after the state changed, with (new state, previous state).
    static constexpr const char* PostGameStateChange = "PostGameStateChange";
    static constexpr const char* GUIPanelChange = "GUIPanelChange";
    static constexpr const char* OnStopTime = "OnBulletShoot";
};

}  // namespace game
