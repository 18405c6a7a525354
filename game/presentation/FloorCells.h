#pragma once

#include <cstdint>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

/// On a level: the cells that have floor, and the height of the sea's surface, for the looks of
/// what falls: a thing over no floor falls into the sea.
class FloorCells final : public engine::Behaviour<FloorCells> {
public:
    /// Height of the sea's surface (designer-set).
    float seaLevel = -0.7f;

    void Add(int x, int z) { cells_.insert(key(x, z)); }
    /// Whether the cell under `p` (the nearest cell centre) has floor.
    bool HasFloor(const engine::Vector3& p) const;

    /// The floor of the level `go` belongs to: on its parents, else the first in its scene.
    static const FloorCells* Of(const engine::GameObject& go);

private:
    static int64_t key(int x, int z) {
        return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
    }
    std::unordered_set<int64_t> cells_;
};

}  // namespace game
