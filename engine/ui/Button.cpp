#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

Image* Button::graphic() const {
    if (Image* img = targetGraphic.get()) return img;
    return GetComponent<Image>();
}

}  // namespace engine
