/*
 * Flattens a scene's canvases into one list of drawable items. For each canvas in draw order,
 * Collect first gathers the tints of the enabled buttons, then Walk goes down the object tree,
 * handing each child its parent's frame and alpha and appending items as it goes. The tints must
 * be complete before the walk starts, since a graphic may be reached before the button that tints
 * it. Static scratch lists are shared between calls, so two calls must not overlap.
 */
#include "engine/ui/UIDrawList.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The group alpha goes into the alpha channel alone. A colour alpha of 0.8 with a tint alpha of
// 0.5 and a group alpha of 0.5 gives 0.2.
Color Tinted(Color c, const Color& tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Lists kept from frame to frame: the walk below runs every drawn frame, and allocates nothing once
// they have grown. The walk is not re-entered.
std::vector<CanvasGroup*>& groupScratch() {
    static std::vector<CanvasGroup*> groups;
    return groups;
}

// Is done with the shared list before it returns, so the walk can go on to the children, whose
// calls use the same list again.
float GroupAlpha(const GameObject& go, float parentAlpha) {
    std::vector<CanvasGroup*>& groups = groupScratch();
    go.GetComponents(groups);
    float a = parentAlpha;
    for (const CanvasGroup* g : groups)
        if (g->enabled()) a *= g->alpha;
    return a;
}

// Frames and alphas go top-down, so each element costs one step, not a walk to the root.
struct Walk {
    const Canvas* canvas;
    // The tint of each button's graphic (the last button wins, as in a map keyed by the image).
    const std::vector<std::pair<const Image*, Color>>& tints;
    std::vector<UIDrawList::Item>& items;

    void operator()(const GameObject& go, const RectTransform::Frame& parent,
                    float parentAlpha) const {
        // Ends the whole branch: the walk reaches no child of an inactive object.
        if (!go.activeInHierarchy()) return;
        // Only the canvas's own object works out its frame without a parent; the empty parent
        // frame passed in for it is not read.
        const RectTransform::Frame frame = &go == canvas->gameObject()
                                               ? RectTransform::FrameOf(go)
                                               : RectTransform::ChildFrame(parent, go);
        const float alpha = GroupAlpha(go, parentAlpha);
        UIDrawList::Item base;
        base.canvas = canvas;
        base.object = &go;
        base.rect = frame.screen();
        base.scale = frame.scale;
        base.alpha = alpha;
        if (const Image* img = go.GetComponent<Image>(); img && img->enabled()) {
            UIDrawList::Item it = base;
            it.image = img;
            Color tint{};
            for (const auto& [image, color] : tints)
                if (image == img) tint = color;
            it.color = Tinted(img->color, tint, alpha);
            items.push_back(it);
        }
        if (const Text* txt = go.GetComponent<Text>(); txt && txt->enabled()) {
            UIDrawList::Item it = base;
            it.text = txt;
            it.color = Tinted(txt->color, {1.0f, 1.0f, 1.0f, 1.0f}, alpha);
            items.push_back(it);
        }
        for (const Transform* child : go.transform().children())
            (*this)(*child->gameObject(), frame, alpha);
    }
};

}  // namespace

std::vector<UIDrawList::Item> UIDrawList::Collect(const Scene& scene) {
    std::vector<Item> items;
    Collect(scene, items);
    return items;
}

void UIDrawList::Collect(const Scene& scene, std::vector<Item>& items) {
    items.clear();
    static std::vector<std::pair<const Image*, Color>> tints;
    static std::vector<Button*> buttons;
    for (const Canvas* canvas : Canvas::AllInDrawOrder(scene)) {
        tints.clear();
        canvas->gameObject()->visit(false, [&](const GameObject& go) {
            go.GetComponents(buttons);
            for (const Button* b : buttons)
                if (const Image* g = b->graphic(); g && b->enabled()) {
                    bool known = false;
                    // A second enabled button on the same image overwrites the tint, so each image
                    // has one entry and the later button wins.
                    for (auto& [image, color] : tints)
                        if (image == g) {
                            color = b->currentTint();
                            known = true;
                        }
                    if (!known) tints.emplace_back(g, b->currentTint());
                }
            return true;
        });
        // Groups above the canvas still count.
        float above = 1.0f;
        // With 0.5 from above and one enabled group of 0.5 on the canvas object, the canvas starts
        // at 0.25.
        if (const Transform* p = canvas->gameObject()->transform().parent())
            above = CanvasGroup::AlphaAt(*p->gameObject());
        Walk{canvas, tints, items}(*canvas->gameObject(), {}, above);
    }
}

}  // namespace engine
