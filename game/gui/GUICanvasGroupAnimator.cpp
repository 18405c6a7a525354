/*
 * Fades a view by tweening its canvas group's alpha, with Awake binding the group and its object
 * first. Each fade ends in a callback that sets isPanelVisible, so the flag changes when a fade
 * finishes, not when it is asked for. Without a bound view both calls do nothing.
 */
#include "game/gui/GUICanvasGroupAnimator.h"

#include "engine/core/Scene.h"
#include "game/gui/GuiSettings.h"

namespace game {

void GUICanvasGroupAnimator::Awake() {
    if (!viewCG)
        viewCG =
            engine::Ref<engine::CanvasGroup>(GetComponentInChildren<engine::CanvasGroup>(false));
    if (engine::CanvasGroup* cg = viewCG.get())
        viewGO = engine::Ref<engine::GameObject>(cg->gameObject());
}

void GUICanvasGroupAnimator::OpenPanel(bool independentTimer) {
    engine::CanvasGroup* cg = viewCG.get();
    engine::GameObject* go = viewGO.get();
    if (!cg || !go) return;
    // A fully open panel stays as it is; one caught halfway, at alpha 0.5 say, starts again from
    // 0.
    if (go->activeSelf() && cg->alpha == 1.0f) return;
    cg->alpha = 0.0f;
    go->SetActive(true);
    // The callback may come after this component is gone; the handle then reads empty and nothing
    // is called.
    const engine::Ref<GUICanvasGroupAnimator> self(this);
    scene()->tweens().Float(
        *cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.0f,
        GuiSettings(*scene()).showPopupTime,
        {.ignoreTimeScale = independentTimer, .onComplete = [self] {
             if (GUICanvasGroupAnimator* a = self.get()) a->PanelVisible();
         }});
}

void GUICanvasGroupAnimator::ClosePanel() {
    engine::CanvasGroup* cg = viewCG.get();
    engine::GameObject* go = viewGO.get();
    if (!cg || !go) return;
    if (!go->activeSelf() && cg->alpha == 0.0f) return;
    const engine::Ref<GUICanvasGroupAnimator> self(this);
    scene()->tweens().Float(
        *cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.0f,
        GuiSettings(*scene()).hidePopusTime, {.onComplete = [self] {
            if (GUICanvasGroupAnimator* a = self.get()) a->PanelInvisible();
        }});
}

void GUICanvasGroupAnimator::PanelVisible() {
    isPanelVisible = true;
}

void GUICanvasGroupAnimator::PanelInvisible() {
    isPanelVisible = false;
    if (engine::GameObject* go = viewGO.get()) go->SetActive(false);
}

}  // namespace game
