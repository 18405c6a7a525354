#include "game/core/LevelsConfiguration.h"

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "game/content/LevelLayout.h"
#include "game/content/LevelTemplate.h"

namespace game {

void LevelsConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    // The game plays entry Level modulo the count: without a level it has nothing to play.
    if (!data.contains("AllLevels"))
        throw engine::ContentError(file + ": needs \"AllLevels\", the list of the level files");
    ReadField(data, file, "AllLevels", levelFiles);
    if (levelFiles.empty())
        throw engine::ContentError(file + ": \"AllLevels\" lists no level; the game needs one");
    AllLevels.assign(levelFiles.size(), {});
    parsed_.clear();
    for (size_t i = 0; i < levelFiles.size(); ++i) {
        try {
            parsed_.emplace_back(LevelFile::Load(levelFiles[i]));
        } catch (const engine::ContentError& e) {
            // The level file's own refusal, with the list entry that named it: a bad path is
            // mended in the list, not in the level file.
            throw engine::ContentError(file + ": \"AllLevels\" entry " + std::to_string(i) + ": " +
                                       e.what());
        }
    }
}

engine::GameObject* LevelsConfiguration::Level(engine::Scene& scene, size_t i) {
    if (i >= AllLevels.size()) return nullptr;
    if (!AllLevels[i] && i < parsed_.size() && parsed_[i])
        AllLevels[i] = engine::Ref<engine::GameObject>(BuildLevelTemplate(scene, *parsed_[i]));
    return AllLevels[i].get();
}

const LevelFile* LevelsConfiguration::File(size_t i) const {
    if (i >= AllLevels.size()) return nullptr;
    // An entry set in code (a level file chosen on the command line) carries its own file.
    if (const engine::GameObject* level = AllLevels[i].get()) {
        const LevelLayout* layout = level->GetComponent<LevelLayout>();
        return layout ? layout->file.get() : nullptr;
    }
    return i < parsed_.size() && parsed_[i] ? &*parsed_[i] : nullptr;
}

}  // namespace game
