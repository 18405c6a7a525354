#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

Vector2 Canvas::screenSize() const {
    Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    if (!s) return referenceResolution;
    const Input& in = s->input();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

float Canvas::scaleFactor() const {
    const Vector2 screen = screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Vector2 Canvas::size() const {
    const Vector2 screen = screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return referenceResolution;
    const float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

namespace {

// Every canvas in existence, in any scene: the draw order is found from these few instead of a
// walk over the whole scene, which the renderer and the event system would pay every frame.
std::vector<Canvas*>& allCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The chain of objects from the root down to `go`.
void pathOf(const GameObject& go, std::vector<const GameObject*>& path) {
    path.clear();
    for (const Transform* t = &go.transform(); t; t = t->parent()) path.push_back(t->gameObject());
    std::reverse(path.begin(), path.end());
}

int siblingIndex(const Scene& scene, const GameObject& go) {
    if (const Transform* p = go.transform().parent()) {
        const auto& c = p->children();
        return static_cast<int>(std::find(c.begin(), c.end(), &go.transform()) - c.begin());
    }
    const auto& roots = scene.roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &go) - roots.begin());
}

// Whether `a` comes before `b` in a pre-order walk of the scene.
bool comesBefore(const Scene& scene, const GameObject& a, const GameObject& b) {
    static std::vector<const GameObject*> pa, pb;
    pathOf(a, pa);
    pathOf(b, pb);
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size() || i == pb.size()) return pa.size() < pb.size();  // an ancestor first
    return siblingIndex(scene, *pa[i]) < siblingIndex(scene, *pb[i]);
}

}  // namespace

Canvas::Canvas() {
    allCanvases().push_back(this);
}

Canvas::Canvas(const Canvas& o)
    : Behaviour(o), referenceResolution(o.referenceResolution), sortingOrder(o.sortingOrder) {
    allCanvases().push_back(this);
}

Canvas::~Canvas() {
    auto& all = allCanvases();
    all.erase(std::find(all.begin(), all.end(), this));
}

std::vector<Canvas*> Canvas::AllInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    // As a pre-order walk over active objects would find them, where a branch ends at its first
    // canvas (nested canvases are drawn as part of it): the first canvas of an active object of
    // this scene, enabled, with no canvas on the objects above it.
    for (Canvas* c : allCanvases()) {
        const GameObject* go = c->gameObject();
        if (!go || go->scene() != &scene || go->isTemplate() || !go->activeInHierarchy() ||
            go->GetComponent<Canvas>() != c || !c->enabled())
            continue;
        bool nested = false;
        for (const Transform* t = go->transform().parent(); t && !nested; t = t->parent())
            nested = t->gameObject()->GetComponent<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    // Hierarchy order (insertion sort: there are a handful), then by sorting order.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i;
             j > 0 && comesBefore(scene, *out[j]->gameObject(), *out[j - 1]->gameObject()); --j)
            std::swap(out[j], out[j - 1]);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace engine
