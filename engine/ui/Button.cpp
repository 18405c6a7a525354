/*
 * Click does not check IsInteractable itself; EventSystem picks only interactable buttons before
 * calling it.
 */
#include "engine/ui/Button.h"

#include "engine/io/Trace.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

void Button::Click() const {
    if (Trace::enabled()) Trace::Event("press", {{"button", gameObject()->name}});
    onClick.Invoke();
}

Image* Button::graphic() const {
    // An assigned target that is gone also falls back to the button's own Image.
    if (Image* img = targetGraphic.get()) return img;
    return GetComponent<Image>();
}

}  // namespace engine
