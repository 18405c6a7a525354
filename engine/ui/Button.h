#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// A control that calls its onClick handlers when the pointer is pressed and released on it
/// (see EventSystem). Its hit area is its object's rectangle.
class Button final : public Behaviour<Button> {
public:
    /// Bound by the scene designer; called in order on a click.
    UIEvent onClick;
    bool interactable = true;
    /// Tints multiplied into the target graphic's colour.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    /// The image the tint applies to; when empty, the Image on the button's own object.
    Ref<Image> targetGraphic;

    /// Own flag, enabled, active, and every canvas group above lets it take clicks.
    bool IsInteractable() const;
    /// Held down by the pointer, which is still over it.
    bool isPressed() const { return pressed_; }
    Color currentTint() const { return pressed_ ? pressedColor : normalColor; }
    Image* graphic() const;

    /// Calls the handlers, as a click does; the trace records the press (`press`, with the
    /// button's object name).
    void Click() const;

    Button() = default;
    Button(const Button& o)
        : Behaviour(o),
          onClick(o.onClick),
          interactable(o.interactable),
          normalColor(o.normalColor),
          pressedColor(o.pressedColor),
          targetGraphic(o.targetGraphic) {}
    void RemapReferences(const ObjectRemap& remap) override {
        targetGraphic = remap(targetGraphic);
    }
    void OnDisable() override { pressed_ = false; }

private:
    friend class EventSystem;
    bool pressed_ = false;
};

}  // namespace engine
