#pragma once

namespace engine {
class Scene;
}

namespace game {

/// Builds the game's UI into `scene`: the canvas "Canvas" (1080 x 1920 portrait reference) with
/// the event system and its input lock, the GUI manager with its canvas group, the panel system
/// with every panel listed in advance, and the six panels: Menu, Gameplay, GameoverWin,
/// GameoverLose, Settings and Pause. Call it before the first frame, like the game manager, so
/// that the manager's first state opens the menu.
void BuildMainCanvas(engine::Scene& scene);

}  // namespace game
