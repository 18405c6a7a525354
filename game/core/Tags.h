#pragma once

namespace game {

/// Object tags the game's components look up or compare.
struct Tags {
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    /// The character; exactly one per level.
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    static constexpr const char* OBSTACLE = "Obstacle";
    /// Tower and laid wall bricks.
    static constexpr const char* WALL = "Wall";
    /// The ball spawner; exactly one per level.
    static constexpr const char* CLONE_SPOT = "CloneSpot";
    static constexpr const char* CLONE_BALL = "CloneBall";
};

}  // namespace game
