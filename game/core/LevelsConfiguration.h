#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/ConfigurationAsset.h"

namespace game {

/// The levels in playing order. The asset lists level files; each becomes a level template in
/// the scene that loads the asset.
class LevelsConfiguration final : public ConfigurationAsset<LevelsConfiguration> {
public:
    /// Level templates; the game plays entry Level modulo the count.
    std::vector<engine::Ref<engine::GameObject>> AllLevels;
    /// The level files the templates were built from, in the same order (asset paths).
    std::vector<std::string> levelFiles;

protected:
    void Read(const nlohmann::json& data, const std::string& file) override;
};

}  // namespace game
