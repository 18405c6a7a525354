#pragma once

namespace game {

/// Names of the objects the game finds by name (or that front ends, tools and tests find). The
/// level's containers keep the names the game's levels were made with: they are its vocabulary.
struct ObjectNames {
    /// The laid wall's container in a level.
    static constexpr const char* WALL_CONTAINER = "KolekcjaMuru";
    /// The tower's container in a level.
    static constexpr const char* TOWER_CONTAINER = "KolekcjaWiezy";
    /// The lid over a level; hidden once the level is lost.
    static constexpr const char* CEILING = "Ceiling";
    /// The virtual camera of the scene "Main".
    static constexpr const char* CAMERA_RIG = "SK vcam1";
    /// The level's object that reads the finger (InputManager).
    static constexpr const char* INPUT_READER = "InputReader";
    /// A ball cloned when two balls met.
    static constexpr const char* CLONED_BALL = "KulkaPoKolizji";
    /// The UI's root in the scene "Main".
    static constexpr const char* CANVAS = "Canvas";
};

}  // namespace game
