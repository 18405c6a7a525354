#include "game/core/LevelsConfiguration.h"

#include "engine/core/Scene.h"
#include "game/content/LevelTemplate.h"

namespace game {

void LevelsConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    ReadField(data, file, "AllLevels", levelFiles);
    engine::Scene& scene = engine::Scene::active();
    AllLevels.clear();
    for (const std::string& levelFile : levelFiles)
        AllLevels.emplace_back(BuildLevelTemplate(scene, levelFile));
}

}  // namespace game
