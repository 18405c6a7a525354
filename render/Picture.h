#pragma once

#include <cstdint>
#include <vector>

namespace render {

/// An RGBA picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// Colour at (x, y) counted from the top-left corner.
    const uint8_t* at(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

}  // namespace render
