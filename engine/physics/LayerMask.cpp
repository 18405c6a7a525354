/*
 * Keeps one process-wide table of 32 layer names and turns names into numbers and bit masks.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/io/Log.h"

namespace engine {

namespace {
// A local static is built on first use, so static initialisers elsewhere can already name layers.
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> table;
    return table;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    // Unsigned, so that layer 31 can be shifted in. Layers 3 and 8 give 8 + 256 = 264.
    unsigned mask = 0;
    for (std::string_view n : layerNames)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer.
    if (name.empty()) return -1;
    const auto& t = names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Warning("LayerMask::SetLayerName(): layer " + std::to_string(layer) +
                     " is outside 0 to 31; nothing was named");
        return;
    }
    names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
