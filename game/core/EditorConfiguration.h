#pragma once

#include "game/core/ConfigurationAsset.h"

namespace game {

/// A configuration class with no fields yet.
class EditorConfiguration final : public ConfigurationAsset<EditorConfiguration> {
protected:
    void Read(const nlohmann::json& /*data*/, const std::string& /*file*/) override {}
};

}  // namespace game
