#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace game {

/// A grid of cells addressed by integer vectors, each holding at most one tile. Tiles are shared
/// assets (any engine::Object subclass), so one tile may fill many cells. The bounds (origin and
/// size) always contain every tile: setting a tile outside them grows them, and SetBounds drops
/// the tiles left outside.
class TileGrid {
public:
    using TilePtr = std::shared_ptr<engine::Object>;

    const engine::Vector3Int& origin() const { return origin_; }
    const engine::Vector3Int& size() const { return size_; }
    /// New bounds; a negative size counts as zero. Tiles outside the new bounds are removed.
    void SetBounds(const engine::Vector3Int& origin, const engine::Vector3Int& size);

    /// Puts `tile` in `cell` (replacing what was there); a null tile empties the cell.
    void SetTile(const engine::Vector3Int& cell, TilePtr tile);
    engine::Object* GetTile(const engine::Vector3Int& cell) const;
    /// The tile in `cell` when it is a T, else null.
    template <class T>
    T* GetTile(const engine::Vector3Int& cell) const {
        return dynamic_cast<T*>(GetTile(cell));
    }
    bool HasTile(const engine::Vector3Int& cell) const { return GetTile(cell) != nullptr; }
    /// Number of filled cells.
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    bool Contains(const engine::Vector3Int& cell) const;

private:
    struct CellLess {
        bool operator()(const engine::Vector3Int& a, const engine::Vector3Int& b) const {
            return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
        }
    };
    engine::Vector3Int origin_;
    engine::Vector3Int size_;
    std::map<engine::Vector3Int, TilePtr, CellLess> tiles_;
};

}  // namespace game
