#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

/// Layout of a UI element relative to its parent's rectangle, in reference pixels (y up).
///
/// The anchors mark a box inside the parent's rectangle (0,0 its bottom-left, 1,1 its top-right).
/// The element's size is the anchor box's size plus sizeDelta; its pivot (0,0 bottom-left, 1,1
/// top-right of the element) sits at the anchor box's point under the pivot, moved by
/// anchoredPosition. The object's localScale (x, y) scales the element and its children around
/// the pivot. Rotation is not used.
///
/// The parent rectangle is the nearest parent's RectTransform; an object without one takes its
/// parent's rectangle unchanged; a Canvas covers the screen.
class RectTransform final : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    /// Fills the parent, less `inset` reference pixels on every side.
    void Stretch(float inset = 0.0f);
    /// A fixed size with anchors and pivot at `anchor`, at `position` from it.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {0.0f, 0.0f});

    /// Where an element ends up. Local units are reference pixels of the element itself, with the
    /// pivot at the origin; screen = origin + scale * local, component by component.
    struct Frame {
        Vector2 origin;             ///< screen pixels of the local origin (the pivot)
        Vector2 scale{1.0f, 1.0f};  ///< screen pixels per local unit
        Rect local;                 ///< the element's rectangle in local units
        Rect screen() const;
    };

    /// The frame of any object under a canvas (with or without a RectTransform).
    static Frame FrameOf(const GameObject& go);
    /// The frame of `child` given its parent's frame: lets a walk of the tree go top-down.
    static Frame ChildFrame(const Frame& parent, const GameObject& child);

    /// This element's rectangle in local units (pivot at the origin).
    Rect rect() const { return FrameOf(*gameObject()).local; }
    /// This element's rectangle on the screen, in pixels, y up.
    Rect screenRect() const { return FrameOf(*gameObject()).screen(); }
    bool ContainsScreenPoint(const Vector2& p) const { return screenRect().Contains(p); }
};

}  // namespace engine
