/*
 * Keeps a sparse map of tiles and a box of bounds in step. Storing a tile outside the box widens
 * the box first, and setting the box erases the tiles it no longer covers; both rely on Contains,
 * whose upper edges are exclusive.
 */
#include "game/util/TileGrid.h"

#include <algorithm>

namespace game {

bool TileGrid::Contains(const engine::Vector3Int& c) const {
    return c.x >= origin_.x && c.x < origin_.x + size_.x && c.y >= origin_.y &&
           c.y < origin_.y + size_.y && c.z >= origin_.z && c.z < origin_.z + size_.z;
}

void TileGrid::SetBounds(const engine::Vector3Int& origin, const engine::Vector3Int& size) {
    origin_ = origin;
    size_ = {std::max(0, size.x), std::max(0, size.y), std::max(0, size.z)};
    // The new bounds must already be stored, since Contains reads them.
    for (auto it = tiles_.begin(); it != tiles_.end();)
        it = Contains(it->first) ? std::next(it) : tiles_.erase(it);
}

void TileGrid::SetTile(const engine::Vector3Int& cell, TilePtr tile) {
    if (!tile) {
        tiles_.erase(cell);
        return;
    }
    if (!Contains(cell)) {
        // Grow each axis just enough to take the cell; an empty axis starts at the cell.
        const auto grow = [](int& o, int& s, int c) {
            if (s <= 0) {
                o = c;
                s = 1;
                return;
            }
            // With origin 0 and size 3, cell 5 gives lo 0 and hi 6, so size 6; cell -2 gives lo -2
            // and hi 3, so size 5.
            const int lo = std::min(o, c);
            const int hi = std::max(o + s, c + 1);
            o = lo;
            s = hi - lo;
        };
        grow(origin_.x, size_.x, cell.x);
        grow(origin_.y, size_.y, cell.y);
        grow(origin_.z, size_.z, cell.z);
    }
    tiles_[cell] = std::move(tile);
}

engine::Object* TileGrid::GetTile(const engine::Vector3Int& cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second.get();
}

}  // namespace game
