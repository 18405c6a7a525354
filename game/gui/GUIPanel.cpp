#include "game/gui/GUIPanel.h"

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "game/gui/GUIManager.h"
#include "game/gui/GUISystem.h"
#include "game/gui/GuiSettings.h"

namespace game {

namespace {
constexpr float kInteractableOffSeconds = 3.0f;
}

void GUIPanel::Awake() {
    engine::CanvasGroup* cg = GetComponentInChildren<engine::CanvasGroup>(true);
    if (!cg) {
        engine::Log::Warning("GUI_Panel: CanvasGroup not found");
        return;
    }
    viewCG = engine::Ref<engine::CanvasGroup>(cg);
    viewGO = engine::Ref<engine::GameObject>(cg->gameObject());
    viewGO->SetActive(isPanelVisible);
    cg->alpha = isPanelVisible ? 1.0f : 0.0f;
    if (switchInteractable) cg->interactable = isPanelVisible;
}

void GUIPanel::Start() {
    if (GUISystem* system = GUISystem::instance.get()) system->ReportNewPanel(this);
}

bool GUIPanel::IsPanelActiveAndVIsible() const {
    const engine::CanvasGroup* cg = viewCG.get();
    const engine::GameObject* go = viewGO.get();
    return cg && go && go->activeSelf() && cg->alpha == 1.0f;
}

bool GUIPanel::IsPanelFullyHidden() const {
    const engine::CanvasGroup* cg = viewCG.get();
    const engine::GameObject* go = viewGO.get();
    return cg && go && !go->activeSelf() && cg->alpha == 0.0f;
}

void GUIPanel::SetAlpha(float a) {
    if (engine::CanvasGroup* cg = viewCG.get()) cg->alpha = a;
}

void GUIPanel::ChangeInteractable(bool setInteractable) {
    if (engine::CanvasGroup* cg = viewCG.get()) cg->interactable = setInteractable;
}

void GUIPanel::ShowPanel() {
    if (!viewCG || !viewGO) return;  // set-up found no canvas group
    if (IsPanelActiveAndVIsible()) return;
    // Input comes back after the screen time in real time, for pop-ups too, and also when the
    // game is paused with a time scale of 0.
    const engine::Ref<GUIPanel> self(this);
    scene()->tweens().DelayedCall(*this, GuiSettings(*scene()).showScreenTime,
                                  {.ignoreTimeScale = true, .onComplete = [self] {
                                       if (GUIPanel* p = self.get(); p && p->switchInteractable)
                                           p->ChangeInteractable(true);
                                   }});
    PreShowEvent.Invoke();
    if (engine::GameObject* go = viewGO.get()) go->SetActive(true);
    if (engine::CanvasGroup* cg = viewCG.get()) cg->blocksRaycasts = true;
    // A fade out under way ends here, or it would hide the panel shown again.
    StopFades();
    showing_ = true;
    FadeIn();
}

// The fades run on the real clock, as the delay of the input does: while the game is paused its
// clock stands still, and the pause popup, the menu and the settings must still come and go.
void GUIPanel::FadeIn() {
    engine::CanvasGroup* cg = viewCG.get();
    if (!cg) return;
    const GUIConfiguration& cfg = GuiSettings(*scene());
    const float duration = panelType == PanelType::Screen ? cfg.showScreenTime : cfg.showPopupTime;
    const engine::Ref<GUIPanel> self(this);
    scene()->tweens().Float(
        *cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.0f, duration,
        {.ignoreTimeScale = true, .onComplete = [self] {
             if (GUIPanel* p = self.get()) p->PanelVisible();
         }});
}

void GUIPanel::PanelVisible() {
    showing_ = false;
    isPanelVisible = true;
    PostShowEvent.Invoke();
}

void GUIPanel::HidePanel() {
    if (!viewCG || !viewGO) return;
    if (IsPanelFullyHidden()) return;
    if (switchInteractable) ChangeInteractable(false);
    // A screen on its way out no longer stands in the way of touches: they reach what is under
    // it (the swipe reader, or the screen that replaces it).
    if (engine::CanvasGroup* cg = viewCG.get()) cg->blocksRaycasts = false;
    // A panel hidden while it still fades in: its fade must not show it again.
    StopFades();
    showing_ = false;
    PreHideEvent.Invoke();
    if (guiPanelAnimType == GUIPanelAnimType::Fade)
        FadeOut();
    else
        PopOut();
}

void GUIPanel::FadeOut() {
    engine::CanvasGroup* cg = viewCG.get();
    if (!cg) return;
    const GUIConfiguration& cfg = GuiSettings(*scene());
    const float duration = panelType == PanelType::Screen ? cfg.hideScreenTime : cfg.hidePopusTime;
    const engine::Ref<GUIPanel> self(this);
    scene()->tweens().Float(
        *cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.0f, duration,
        {.ignoreTimeScale = true, .onComplete = [self] {
             if (GUIPanel* p = self.get()) p->FinishHide();
         }});
}

void GUIPanel::StopFades() {
    if (engine::CanvasGroup* cg = viewCG.get()) scene()->tweens().Kill(*cg);
}

void GUIPanel::PopOut() {
    SetAlpha(0.0f);
    FinishHide();
}

void GUIPanel::FinishHide() {
    if (enabelAndDisableGO)
        DeactivatePanelGO();
    else
        PanelInvisible();
}

void GUIPanel::DeactivatePanelGO() {
    if (engine::GameObject* go = viewGO.get()) go->SetActive(false);
    PanelInvisible();
}

void GUIPanel::PanelInvisible() {
    isPanelVisible = false;
    PostHideEvent.Invoke();
}

void GUIPanel::ChangeVisibilty(bool setVisible) {
    engine::CanvasGroup* cg = viewCG.get();
    if (!cg) return;
    if (!setVisible) {
        const engine::GameObject* go = viewGO.get();
        if (!go || !go->activeSelf()) return;
    }
    scene()->tweens().Float(
        *cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, setVisible ? 1.0f : 0.0f,
        GuiSettings(*scene()).hidePopusTime, {.ignoreTimeScale = true, .onComplete = nullptr});
}

void GUIPanel::ChangeInteractableOffForTime() {
    ChangeInteractable(false);
    Invoke([this] { ChangeInteractableToOn(); }, kInteractableOffSeconds);
}

void GUIPanel::ButtonOnClick() {
    if (GUIManager* manager = GUIManager::instance.get()) manager->ButtonOnClick();
}

}  // namespace game
