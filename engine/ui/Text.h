#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {

/// A label drawn inside its object's rectangle.
class Text final : public Behaviour<Text> {
public:
    /// Where the text block sits inside the rectangle.
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    };

    /// May hold '\n' for more lines; lines are not wrapped.
    std::string text;
    /// Em size in reference pixels; a line is about 1.2 of it high.
    float fontSize = 48.0f;
    Color color = Color::Hex(0x222222);
    Alignment alignment = Alignment::Center;
    bool bold = false;
};

}  // namespace engine
