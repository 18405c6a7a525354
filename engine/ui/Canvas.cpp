#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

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

std::vector<Canvas*> Canvas::AllInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    // Pre-order over active objects; a branch ends at its first canvas, since nested canvases
    // are drawn as part of it.
    std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
        if (!go.activeInHierarchy()) return;
        if (Canvas* c = go.GetComponent<Canvas>()) {
            if (c->enabled()) out.push_back(c);
            return;
        }
        for (const Transform* child : go.transform().children()) walk(*child->gameObject());
    };
    for (const GameObject* root : scene.roots()) walk(*root);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace engine
