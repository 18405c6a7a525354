#pragma once

#include "engine/core/GameObject.h"

namespace engine {

/// Opacity and input switches for a UI subtree. The effective values of an element combine every
/// enabled group on its object and on its parents: the alphas multiply, and interactable and
/// blocksRaycasts hold only when every group says so.
class CanvasGroup final : public Behaviour<CanvasGroup> {
public:
    /// 0 (invisible) to 1 (opaque).
    float alpha = 1.0f;
    /// Whether buttons below receive clicks.
    bool interactable = true;
    /// Whether buttons below can be hit at all; false lets touches through to what lies below.
    bool blocksRaycasts = true;

    /// The alpha of this group's object as drawn.
    float effectiveAlpha() const { return AlphaAt(*gameObject()); }
    bool effectiveInteractable() const { return InteractableAt(*gameObject()); }

    /// Combined values for any object (1 and true when no group lies above it).
    static float AlphaAt(const GameObject& go);
    static bool InteractableAt(const GameObject& go);
    static bool BlocksRaycastsAt(const GameObject& go);
};

}  // namespace engine
