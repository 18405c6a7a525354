#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

/// A surface look: a name and a colour, shared by the renderers that use it.
class Material final : public Object {
public:
    Material(std::string name_, Color color_) : name(std::move(name_)), color(color_) {}
    std::string name;
    Color color;
    /// 0 matte .. 1 glossy.
    float gloss = 0.3f;
};

}  // namespace engine
