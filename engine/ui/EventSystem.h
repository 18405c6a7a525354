#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {

class Button;

/// Turns the primary pointer into button clicks, once per frame in its Update. One per scene.
///
/// A press goes to the top-most button under the pointer that can take it (the one drawn last:
/// later canvases by sorting order, later in hierarchy order within a canvas). A release over the
/// same button clicks it; a release anywhere else clicks nothing, and a press that found no
/// button clicks nothing however the pointer moves afterwards. While the event system is
/// disabled nothing is pressed or clicked, and disabling it drops a press in progress.
class EventSystem final : public Behaviour<EventSystem> {
public:
    /// The button a press at this screen point (pixels, y up) would take, or null. Only buttons
    /// that are interactable (own flag and every canvas group above) and hit by raycasts count;
    /// with `interactableOnly` false, also one that does not take presses at the moment.
    Button* ButtonAt(const Vector2& screenPoint, bool interactableOnly = true) const;
    /// The button holding the current press, if any.
    Button* pressedButton() const { return pressed_.get(); }

    EventSystem() = default;
    EventSystem(const EventSystem& o) : Behaviour(o) {}

    void Update() override;
    void OnDisable() override;

private:
    void release();
    Ref<Button> pressed_;
};

}  // namespace engine
