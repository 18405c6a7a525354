#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

template <class F>
void ForEachGroupAbove(const GameObject& go, F&& f) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled()) f(*g);
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float a = 1.0f;
    ForEachGroupAbove(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
    bool on = true;
    ForEachGroupAbove(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool on = true;
    ForEachGroupAbove(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
