#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/content/LevelFile.h"
#include "game/core/ConfigurationAsset.h"

namespace game {

/// The levels in playing order. The asset lists level files; each becomes a level template in
/// the scene that loads the asset. Every file is read and checked when the asset loads, but its
/// template is built only when the level is first played: one level is played at a time, and
/// building all of them would cost every start-up a few milliseconds.
class LevelsConfiguration final : public ConfigurationAsset<LevelsConfiguration> {
public:
    /// Level templates; the game plays entry Level modulo the count. An entry read from the
    /// asset stays empty until Level() builds it.
    std::vector<engine::Ref<engine::GameObject>> AllLevels;
    /// The level files the templates are built from, in the same order (asset paths).
    std::vector<std::string> levelFiles;

    /// The template of entry `i`, built in `scene` (the one that loaded the asset) from its level
    /// file on first use; null when the entry holds none.
    engine::GameObject* Level(engine::Scene& scene, size_t i);
    /// The level file of entry `i` (its number, title and map), without building its template;
    /// null when the entry holds none.
    const LevelFile* File(size_t i) const;

protected:
    void Read(const nlohmann::json& data, const std::string& file) override;

private:
    std::vector<std::optional<LevelFile>> parsed_;  // the files read from the asset
};

}  // namespace game
