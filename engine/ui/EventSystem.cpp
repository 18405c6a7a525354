#include "engine/ui/EventSystem.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Button* EventSystem::ButtonAt(const Vector2& screenPoint, bool interactableOnly) const {
    Scene* s = scene();
    if (!s) return nullptr;
    Button* top = nullptr;
    for (Canvas* canvas : Canvas::AllInDrawOrder(*s))
        for (Button* b : canvas->gameObject()->GetComponentsInChildren<Button>(false)) {
            if (interactableOnly && !b->IsInteractable()) continue;
            if (!b->isActiveAndEnabled() || !CanvasGroup::BlocksRaycastsAt(*b->gameObject()))
                continue;
            if (RectTransform::FrameOf(*b->gameObject()).screen().Contains(screenPoint)) top = b;
        }
    return top;
}

void EventSystem::release() {
    if (Button* b = pressed_.get()) b->pressed_ = false;
    pressed_.reset();
}

void EventSystem::OnDisable() {
    release();
}

void EventSystem::Update() {
    const Input& in = scene()->input();
    const Vector3 p3 = in.mousePosition();
    const Vector2 p{p3.x, p3.y};
    if (in.GetMouseButtonDown(0)) {
        release();
        pressed_ = Ref<Button>(ButtonAt(p));
    }
    Button* held = pressed_.get();
    if (!held) return;
    if (!in.GetMouseButton(0) && !in.GetMouseButtonUp(0)) {
        release();  // the release never came through (the front end lost the pointer)
        return;
    }
    const bool over = ButtonAt(p) == held;
    held->pressed_ = over;
    if (in.GetMouseButtonUp(0)) {
        release();
        // A handler may switch this event system off (the input lock): it is one click all the
        // same, so every handler of the button runs.
        if (over) held->Click();
    }
}

}  // namespace engine
