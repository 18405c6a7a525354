#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;

/// The root of a screen-space UI tree, drawn over the 3D scene. Its layout is written in
/// reference pixels of a portrait reference resolution (usually 1080 x 1920) and scaled to the
/// screen by one factor: the largest that keeps the whole reference rectangle on screen. The
/// canvas then covers the whole screen; on a screen of another shape it is longer (or wider) than
/// the reference in one direction, and elements anchored to the edges follow them.
///
/// A Canvas below another Canvas is laid out as a full-screen element of the outer one.
class Canvas final : public Behaviour<Canvas> {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// Canvases are drawn (and hit) in ascending order; equal orders keep hierarchy order.
    int sortingOrder = 0;

    Canvas();
    Canvas(const Canvas& o);
    ~Canvas() override;

    /// Screen size in pixels, as the front end reported it.
    Vector2 screenSize() const;
    /// Screen pixels per reference pixel. A screen of no size (a minimised window) counts as the
    /// reference resolution, so the factor is never 0.
    float scaleFactor() const;
    /// The canvas rectangle in reference pixels: the screen size divided by the scale factor.
    Vector2 size() const;

    /// Enabled canvases on active objects that lie under no other canvas, in drawing order.
    static std::vector<Canvas*> AllInDrawOrder(const Scene& scene);
};

}  // namespace engine
