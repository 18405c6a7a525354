#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class Scene;
class Text;

/// What the UI looks like this frame, flattened for a renderer: every visible image and text of
/// every canvas, in drawing order (draw item 0 first; later ones on top).
///
/// Order: canvases by ascending sortingOrder (ties in hierarchy order); inside a canvas a
/// depth-first pre-order walk of the active objects (a parent before its children, children in
/// sibling order); on one object its Image before its Text. Disabled images and texts, disabled
/// canvases and inactive objects are left out; items with an alpha of 0 are kept (a hidden GUI is
/// still laid out) and the renderer may skip them.
class UIDrawList {
public:
    struct Item {
        const Canvas* canvas = nullptr;
        const GameObject* object = nullptr;
        /// Exactly one of the two is set.
        const Image* image = nullptr;
        const Text* text = nullptr;
        /// Final rectangle in screen pixels, y up (0,0 the bottom-left corner of the screen).
        Rect rect;
        /// Screen pixels per reference pixel: canvas scale times the objects' local scales. A
        /// text's pixel size is fontSize * scale.y; an image's cornerRadius is cornerRadius *
        /// scale.y.
        Vector2 scale{1.0f, 1.0f};
        /// Product of the canvas-group alphas above the element.
        float alpha = 1.0f;
        /// The colour to draw: the element's colour, a button's tint applied to its image, and the
        /// alpha multiplied in.
        Color color;
    };

    static std::vector<Item> Collect(const Scene& scene);
    /// The same into `items` (emptied first), so that a renderer can keep one list from frame to
    /// frame and allocate nothing once it has grown.
    static void Collect(const Scene& scene, std::vector<Item>& items);
};

}  // namespace engine
