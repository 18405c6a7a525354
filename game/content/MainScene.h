#pragma once

namespace engine {
class Scene;
}

namespace game {

/// Builds the game's single scene "Main" into `scene`: the main camera with its camera-follow
/// component, the virtual camera "SK vcam1", the UI with its panels, and the game manager, which
/// creates the first level before the first frame.
void BuildMainScene(engine::Scene& scene);

}  // namespace game
