/*
 * Combines group settings by walking from an object up through its parents, starting with the
 * object itself. The three queries differ only in how they fold the enabled groups: by product or
 * by logical and.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

template <class F>
void ForEachGroupAbove(const GameObject& go, F&& f) {
    // Kept from call to call: hit tests and drawing ask for every element. Not re-entered.
    static std::vector<CanvasGroup*> groups;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        t->gameObject()->GetComponents(groups);
        for (const CanvasGroup* g : groups)
            if (g->enabled()) f(*g);
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float a = 1.0f;
    // Order does not matter: groups of 0.5 and 0.4 give 0.2, and a single 0 hides the subtree.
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
