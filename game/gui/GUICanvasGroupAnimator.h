#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

/// Fades one canvas group in and out, apart from the panel system. Its view object is switched
/// on for an open and off at the end of a close; the interactable flag is left alone.
class GUICanvasGroupAnimator final : public engine::Behaviour<GUICanvasGroupAnimator> {
public:
    /// When left empty, the first canvas group on this object or its active descendants.
    engine::Ref<engine::CanvasGroup> viewCG;
    bool isPanelVisible = false;

    /// Fades in from 0 over showPopupTime; in real time when independentTimer is true.
    void OpenPanel(bool independentTimer);
    /// Fades out over hidePopusTime of game time, then switches the view off.
    void ClosePanel();

    void Awake() override;
    void RemapReferences(const engine::ObjectRemap& remap) override {
        viewCG = remap(viewCG);
        viewGO = remap(viewGO);
    }

private:
    void PanelVisible();
    void PanelInvisible();
    engine::Ref<engine::GameObject> viewGO;
};

}  // namespace game
