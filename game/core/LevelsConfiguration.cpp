#include "game/core/LevelsConfiguration.h"

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "game/content/LevelTemplate.h"

namespace game {

void LevelsConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    ReadField(data, file, "AllLevels", levelFiles);
    engine::Scene& scene = engine::Scene::active();
    AllLevels.clear();
    for (size_t i = 0; i < levelFiles.size(); ++i) {
        try {
            AllLevels.emplace_back(BuildLevelTemplate(scene, levelFiles[i]));
        } catch (const engine::ContentError& e) {
            // The level file's own refusal, with the list entry that named it: a bad path is
            // mended in the list, not in the level file.
            throw engine::ContentError(file + ": \"AllLevels\" entry " + std::to_string(i) + ": " +
                                       e.what());
        }
    }
}

}  // namespace game
