#pragma once

namespace game {

class PlayerProgress;

/// The switches of the settings screen. Each writes its field of the progress record (the screen
/// saves it at once); the game's sounds follow the record from their next frame on: the music
/// fades out or in, effects stop starting or start again, vibrations stop or come back.
struct SoundSettings {
    static void SetMusicOn(PlayerProgress& progress, bool on);
    static void SetSfxOn(PlayerProgress& progress, bool on);
    static void SetHapticOn(PlayerProgress& progress, bool on);
};

}  // namespace game
