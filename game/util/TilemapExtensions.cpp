/*
 * Counts by one map lookup per x-y cell of the bounds, so the cost follows the area, not the
 * tiles.
 */
#include "game/util/TilemapExtensions.h"

namespace game {

int TilemapExtensions::GetNumberOfTiles(const TileGrid& tilemap) {
    int count = 0;
    for (int y = tilemap.origin().y; y < tilemap.origin().y + tilemap.size().y; ++y)
        for (int x = tilemap.origin().x; x < tilemap.origin().x + tilemap.size().x; ++x)
            if (tilemap.HasTile({x, y, 0})) ++count;
    return count;
}

}  // namespace game
