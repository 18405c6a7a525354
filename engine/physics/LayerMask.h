#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 physics layers and their names. The project's layer settings are preset: "Default" 0,
/// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, "Ground" 6, "Wall" 7, "Player" 8,
/// "Obstacle" 9, "BordersOfMap" 10; the others are unnamed until set.
struct LayerMask {
    static constexpr int kAll = ~0;
    /// Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Layer number of a name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
