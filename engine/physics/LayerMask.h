#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 physics layers and their names. Every layer is unnamed until the game names it
/// (SetLayerName); a name not set builds no mask.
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
