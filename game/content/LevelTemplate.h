#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

struct LevelFile;

/// Turns a level file (a path relative to the asset folder) into a level template in `scene`:
/// floor, obstacles, the border ring, the lose and water volumes, "Ceiling", the two brick
/// containers, the character with its tower and components, and the ball spawner. A malformed
/// file throws engine::ContentError naming the file, line and column.
engine::GameObject* BuildLevelTemplate(engine::Scene& scene, const std::string& assetPath);
/// The same from a parsed level.
engine::GameObject* BuildLevelTemplate(engine::Scene& scene, const LevelFile& level);

}  // namespace game
