#include "game/sound/SoundSettings.h"

#include "game/core/PlayerProgress.h"
#include "game/sound/GameSounds.h"

namespace game {

namespace {
void follow(const PlayerProgress& progress) {
    if (GameSounds* sounds = GameSounds::current()) sounds->Follow(progress);
}
}  // namespace

void SoundSettings::SetMusicOn(PlayerProgress& progress, bool on) {
    progress.musicOn = on;
    follow(progress);
}

void SoundSettings::SetSfxOn(PlayerProgress& progress, bool on) {
    progress.sfxOn = on;
    follow(progress);
}

void SoundSettings::SetHapticOn(PlayerProgress& progress, bool on) {
    progress.hapticOn = on;
    follow(progress);
}

}  // namespace game
