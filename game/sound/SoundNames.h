#pragma once

namespace game {

/// The game's sounds: the clips of the sound bank, by the names the cue table plays them by.
struct SoundNames {
    static constexpr const char* SLIDE = "slide";
    static constexpr const char* BRICK = "brick";
    static constexpr const char* PICK = "pick";
    static constexpr const char* BELL = "bell";
    static constexpr const char* POP = "pop";
    static constexpr const char* WIN = "win";
    static constexpr const char* LOSS = "loss";
    static constexpr const char* BUMP = "bump";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MUSIC = "music";
};

}  // namespace game
