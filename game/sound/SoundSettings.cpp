/*
 * Stores each switch straight into the progress record the caller passes in, keeping no state and
 * touching no sound itself.
 */
#include "game/sound/SoundSettings.h"

#include "game/core/PlayerProgress.h"

namespace game {

void SoundSettings::SetMusicOn(PlayerProgress& progress, bool on) {
    progress.musicOn = on;
}

void SoundSettings::SetSfxOn(PlayerProgress& progress, bool on) {
    progress.sfxOn = on;
}

void SoundSettings::SetHapticOn(PlayerProgress& progress, bool on) {
    progress.hapticOn = on;
}

}  // namespace game
