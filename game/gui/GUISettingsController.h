#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// On the settings popup: the switches of the progress record's `musicOn`, `sfxOn` and
/// `hapticOn`, saved with the record's next save; the sound and the vibration follow them at once.
class GUISettingsController final : public engine::Behaviour<GUISettingsController> {
public:
    enum class Switch { Music = 0, Sounds = 1, Vibration = 2 };

    /// A switch as drawn: its track (green when on) and its knob (right when on).
    struct Look {
        engine::Ref<engine::Image> track;
        engine::Ref<engine::RectTransform> knob;
    };
    Look looks[3];
    /// The knob's x on the track, off and on.
    float knobOff = -50.0f;
    float knobOn = 50.0f;

    /// Bound to the panel's PreShowEvent: the switches as the record has them.
    void UI_OnPreShowEvent();
    void UI_OnSwitchClick(Switch which);

    /// The record's value of a switch.
    bool IsOn(Switch which) const;
    /// Sets a switch in the record and in what plays.
    void Set(Switch which, bool on);

    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void Show();
};

}  // namespace game
