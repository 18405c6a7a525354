#pragma once

namespace game {

/// Scene names. The game has one scene and never loads another.
struct Scenes {
    static constexpr const char* MAIN = "Main";
};

}  // namespace game
