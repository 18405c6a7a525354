#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/content/LevelFile.h"

namespace game {

/// On a level: the level file it was built from, for what needs the level's grid and title (the
/// hint, the par, the title card). Shared by the template and every level made from it.
class LevelLayout final : public engine::Behaviour<LevelLayout> {
public:
    std::shared_ptr<const LevelFile> file;
};

}  // namespace game
