#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace demo {

/// Scenes built from mesh renderers alone, laid out like the game's levels (an island of floor
/// tiles centred on x = 10, z = 10, the sea around it, a camera 45 units above the character):
/// for looking at the renderer, its tests and its benchmark without the game.
class DemoScene {
public:
    struct Options {
        /// A closed wall filled with balls, confetti falling and a win card on the canvas.
        bool enclosure = false;
        int balls = 400;
        bool canvas = true;
        /// The state the character plays.
        std::string characterState = "metarig|Idle";
        /// Bricks in the character's tower.
        int towerBricks = 12;
        unsigned seed = 7;
    };

    /// Adds the demo's objects to `scene`; returns the character.
    static engine::GameObject* Build(engine::Scene& scene, const Options& options);
};

}  // namespace demo
