#pragma once

#include <vector>

#include "game/util/TileGrid.h"

namespace game {

/// Reading a tile grid's layer z = 0 (whatever the grid's z bounds), row by row: y increasing,
/// and within a row x increasing.
class TilemapExtensions {
public:
    TilemapExtensions() = delete;

    /// The tiles of type T on the layer, in scan order.
    template <class T>
    static std::vector<T*> GetTiles(const TileGrid& tilemap) {
        std::vector<T*> tiles;
        // The bounds are read again for every cell, as the grid may be changed meanwhile.
        for (int y = tilemap.origin().y; y < tilemap.origin().y + tilemap.size().y; ++y)
            for (int x = tilemap.origin().x; x < tilemap.origin().x + tilemap.size().x; ++x)
                if (T* tile = tilemap.GetTile<T>({x, y, 0})) tiles.push_back(tile);
        return tiles;
    }

    /// The number of filled cells on the layer, of any tile type.
    static int GetNumberOfTiles(const TileGrid& tilemap);
};

}  // namespace game
