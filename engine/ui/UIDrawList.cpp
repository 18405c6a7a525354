#include "engine/ui/UIDrawList.h"

#include <functional>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Color Tinted(Color c, const Color& tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

float GroupAlpha(const GameObject& go, float parentAlpha) {
    float a = parentAlpha;
    for (const CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled()) a *= g->alpha;
    return a;
}

}  // namespace

std::vector<UIDrawList::Item> UIDrawList::Collect(const Scene& scene) {
    std::vector<Item> items;
    for (const Canvas* canvas : Canvas::AllInDrawOrder(scene)) {
        std::unordered_map<const Image*, Color> tints;
        for (const Button* b : canvas->gameObject()->GetComponentsInChildren<Button>(false))
            if (const Image* g = b->graphic(); g && b->enabled()) tints[g] = b->currentTint();
        // Frames and alphas go top-down, so each element costs one step, not a walk to the root.
        std::function<void(const GameObject&, const RectTransform::Frame&, float)> walk =
            [&](const GameObject& go, const RectTransform::Frame& parent, float parentAlpha) {
                if (!go.activeInHierarchy()) return;
                const RectTransform::Frame frame = &go == canvas->gameObject()
                                                       ? RectTransform::FrameOf(go)
                                                       : RectTransform::ChildFrame(parent, go);
                const float alpha = GroupAlpha(go, parentAlpha);
                Item base;
                base.canvas = canvas;
                base.object = &go;
                base.rect = frame.screen();
                base.scale = frame.scale;
                base.alpha = alpha;
                if (const Image* img = go.GetComponent<Image>(); img && img->enabled()) {
                    Item it = base;
                    it.image = img;
                    const auto t = tints.find(img);
                    it.color = Tinted(img->color, t == tints.end() ? Color{} : t->second, alpha);
                    items.push_back(it);
                }
                if (const Text* txt = go.GetComponent<Text>(); txt && txt->enabled()) {
                    Item it = base;
                    it.text = txt;
                    it.color = Tinted(txt->color, {1.0f, 1.0f, 1.0f, 1.0f}, alpha);
                    items.push_back(it);
                }
                for (const Transform* child : go.transform().children())
                    walk(*child->gameObject(), frame, alpha);
            };
        // Groups above the canvas still count.
        float above = 1.0f;
        if (const Transform* p = canvas->gameObject()->transform().parent())
            above = CanvasGroup::AlphaAt(*p->gameObject());
        walk(*canvas->gameObject(), {}, above);
    }
    return items;
}

}  // namespace engine
