#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIEvent.h"
#include "game/gui/GUIPanelAnimType.h"
#include "game/gui/PanelNameID.h"
#include "game/gui/PanelType.h"

namespace game {

/// One GUI panel (a screen or a pop-up), shown and hidden by fading the first canvas group found
/// on its object or below it. Opened and closed by id through GUISystem.
///
/// Put the canvas group on a child ("view") of the panel's object: the view is switched off while
/// the panel is hidden, and the panel's own object must stay active so that it registers.
class GUIPanel final : public engine::Behaviour<GUIPanel> {
public:
    PanelNameID nameID = PanelNameID::Menu;
    PanelType panelType = PanelType::Screen;
    GUIPanelAnimType guiPanelAnimType = GUIPanelAnimType::Fade;
    /// A finished hide also switches the view object off.
    bool enabelAndDisableGO = true;
    /// Designer-set initial visibility; true from the end of a show to the end of the next hide.
    bool isPanelVisible = false;
    /// Show and hide switch the canvas group's interactable flag.
    bool switchInteractable = true;
    engine::UIEvent PreShowEvent;
    engine::UIEvent PostShowEvent;
    engine::UIEvent PreHideEvent;
    engine::UIEvent PostHideEvent;

    void ShowPanel();
    void HidePanel();
    /// Fades the alpha only: no activation, events or flags.
    void ChangeVisibilty(bool setVisible);
    /// Input off now, back on after 3 s of game time.
    void ChangeInteractableOffForTime();
    void ChangeInteractable(bool setInteractable);
    void ChangeInteractableToOn() { ChangeInteractable(true); }
    /// View object active and alpha exactly 1.
    bool IsPanelActiveAndVIsible() const;
    /// For the panel's buttons: locks all UI input for a moment through the GUI manager.
    void ButtonOnClick();

    /// From a show until its fade ends (or a hide stops it): on its way up, not yet visible.
    bool isShowing() const { return showing_; }
    engine::CanvasGroup* canvasGroup() const { return viewCG.get(); }
    engine::GameObject* viewObject() const { return viewGO.get(); }

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::ObjectRemap& remap) override {
        viewCG = remap(viewCG);
        viewGO = remap(viewGO);
    }

private:
    void FadeIn();
    void FadeOut();
    void PopOut();
    void PanelVisible();
    void PanelInvisible();
    void DeactivatePanelGO();
    void FinishHide();
    bool IsPanelFullyHidden() const;
    void SetAlpha(float a);
    void StopFades();

    engine::Ref<engine::CanvasGroup> viewCG;
    engine::Ref<engine::GameObject> viewGO;
    bool showing_ = false;
};

}  // namespace game
