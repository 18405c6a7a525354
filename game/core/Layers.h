#pragma once

namespace game {

/// Physics layers: names build ray-cast masks, numbers are what objects carry. Both forms must
/// name the same layer: Register() writes these names into the engine's layer table, which
/// presets none.
struct Layers {
    static constexpr const char* DEFAULT = "Default";
    static constexpr int DEFAULT_INT = 0;
    static constexpr const char* TRANSPARENT_FX = "TransparentFX";
    static constexpr int TRANSPARENT_FX_INT = 1;
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr int IGNORE_RAYCAST_INT = 2;
    static constexpr const char* WATER = "Water";
    static constexpr int WATER_INT = 4;
    static constexpr const char* UI = "UI";
    static constexpr int UI_INT = 5;
    /// Floor: touching it grounds the character.
    static constexpr const char* GROUND = "Ground";
    static constexpr int GROUND_INT = 6;
    /// Laid wall bricks.
    static constexpr const char* WALL = "Wall";
    static constexpr int WALL_INT = 7;
    static constexpr const char* PLAYER = "Player";
    static constexpr int PLAYER_INT = 8;
    static constexpr const char* OBSTACLE = "Obstacle";
    static constexpr int OBSTACLE_INT = 9;
    /// The ring around the map: touching it while airborne loses the level.
    static constexpr const char* BORDERS_OF_MAP = "BordersOfMap";
    static constexpr int BORDERS_OF_MAP_INT = 10;

    /// Names the layers above in the engine's table. BuildMainScene, the game's start, calls it;
    /// calling it again changes nothing.
    static void Register();
};

}  // namespace game
