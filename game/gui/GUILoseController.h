#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

/// On the lose panel: says why the level was lost, and its button plays the same level again.
class GUILoseController final : public engine::Behaviour<GUILoseController> {
public:
    /// Why the level was lost, in a word or two.
    engine::Ref<engine::Text> reasonText;

    /// Bound to the lose panel's PreShowEvent.
    void UI_OnPreShowEvent();
    void UI_OnRestartClick();

    void RemapReferences(const engine::ObjectRemap& remap) override {
        reasonText = remap(reasonText);
    }
};

}  // namespace game
