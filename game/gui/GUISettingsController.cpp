/*
 * Keeps three on/off switches in step with the player's progress record. A click reads the current
 * value, sets its opposite through SoundSettings, saves the progress and redraws; opening the
 * panel just redraws. The switch states live in the record and are not cached here, so Show reads
 * them afresh each time.
 */
#include "game/gui/GUISettingsController.h"

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/sound/SoundSettings.h"

namespace game {

namespace {
constexpr engine::Color kOn = engine::Color::Hex(0x3CC46B);
constexpr engine::Color kOff = engine::Color::Hex(0xC5C9D6);

// Vibration leaves the switch and takes the return at the end, which gives the function a result
// on every path.
bool field(const PlayerProgress& p, GUISettingsController::Switch which) {
    switch (which) {
        case GUISettingsController::Switch::Music:
            return p.musicOn;
        case GUISettingsController::Switch::Sounds:
            return p.sfxOn;
        case GUISettingsController::Switch::Vibration:
            break;
    }
    return p.hapticOn;
}
}  // namespace

void GUISettingsController::RemapReferences(const engine::ObjectRemap& remap) {
    for (Look& l : looks) {
        l.track = remap(l.track);
        l.knob = remap(l.knob);
    }
}

bool GUISettingsController::IsOn(Switch which) const {
    return field(GameManager::instance(*scene())->Progress, which);
}

void GUISettingsController::Set(Switch which, bool on) {
    GameManager* manager = GameManager::instance(*scene());
    PlayerProgress& progress = manager->Progress;
    // The record's field, and the music, the effects or the vibration at once.
    switch (which) {
        case Switch::Music:
            SoundSettings::SetMusicOn(progress, on);
            break;
        case Switch::Sounds:
            SoundSettings::SetSfxOn(progress, on);
            break;
        case Switch::Vibration:
            SoundSettings::SetHapticOn(progress, on);
            break;
    }
    // Saved now: a player who turns the music off and closes the game finds it off.
    manager->UpdateProgress();
    // Comes after the record has changed, because Show draws from the record and not from the
    // value passed in.
    Show();
}

void GUISettingsController::UI_OnPreShowEvent() {
    Show();
}

void GUISettingsController::UI_OnSwitchClick(Switch which) {
    Set(which, !IsOn(which));
}

void GUISettingsController::Show() {
    // The index is cast to Switch, so looks must follow the order of the enum's values: looks[i]
    // draws the switch whose value is i.
    for (int i = 0; i < 3; ++i) {
        const bool on = IsOn(static_cast<Switch>(i));
        if (engine::Image* track = looks[i].track.get()) track->color = on ? kOn : kOff;
        if (engine::RectTransform* knob = looks[i].knob.get())
            knob->anchoredPosition.x = on ? knobOn : knobOff;
    }
}

}  // namespace game
