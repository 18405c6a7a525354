#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {

/// A flat shape filling its object's rectangle. The component's enabled flag shows or hides it.
class Image final : public Behaviour<Image> {
public:
    enum class Shape {
        Rectangle,
        /// Corners of radius cornerRadius (reference pixels).
        RoundedRectangle,
        /// The largest circle (ellipse for a non-square rectangle) inside the rectangle.
        Circle,
        /// A five-pointed star, point up, inside the rectangle.
        Star,
        /// A simple pictogram named by `icon`.
        Icon,
    };

    Color color;
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0.0f;
    /// For Shape::Icon: "play", "restart", "next", "close", "pause", "settings", "hand".
    std::string icon;
};

}  // namespace engine
