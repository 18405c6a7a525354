/*
 * Checks that tile queries read a TileGrid's z = 0 layer in a fixed order and filter by asset
 * type, and that the grid keeps its bounds and tile count in step with every edit made here. Tests
 * set tiles through shared pointers while the queries hand back raw ones, so the lists are
 * compared by identity. Each test builds its own grid, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/util/TileGrid.h"
#include "game/util/TilemapExtensions.h"

using engine::Vector3Int;
using game::TileGrid;
using game::TilemapExtensions;

namespace {

struct FloorTile : engine::Object {
    explicit FloorTile(int id_) : id(id_) {}
    int id;
};
struct WaterTile : engine::Object {};

}  // namespace

TEST(TilemapExtensions, ScansTheZeroLayerRowByRow) {
    TileGrid grid;
    // Starting at (-2, -1, 0) with size 4 by 3 by 1, x runs from -2 to 1 and y from -1 to 1. The
    // two tiles sit in the last and first cells of the scan, and the last is set first so that
    // insertion order can't pass for scan order.
    grid.SetBounds({-2, -1, 0}, {4, 3, 1});
    auto first = std::make_shared<FloorTile>(1);
    auto second = std::make_shared<FloorTile>(2);
    grid.SetTile({1, 1, 0}, second);
    grid.SetTile({-2, -1, 0}, first);

    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(grid), 2);
    EXPECT_EQ(TilemapExtensions::GetTiles<FloorTile>(grid),
              (std::vector<FloorTile*>{first.get(), second.get()}));
}

TEST(TilemapExtensions, OrderIsRowsByYThenX) {
    TileGrid grid;
    grid.SetBounds({0, 0, 0}, {3, 2, 1});
    std::vector<std::shared_ptr<FloorTile>> tiles;
    // Set in an order unlike the scan: (2,0) (0,1) (1,0) (1,1).
    for (Vector3Int cell : {Vector3Int{2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}) {
        // The id spells out the cell: (1,0) gives 1, (2,0) gives 2, (0,1) gives 10 and (1,1) gives
        // 11. A scan by columns would yield 10, 1, 11, 2 instead.
        tiles.push_back(std::make_shared<FloorTile>(cell.x + 10 * cell.y));
        grid.SetTile(cell, tiles.back());
    }
    std::vector<int> ids;
    for (FloorTile* t : TilemapExtensions::GetTiles<FloorTile>(grid)) ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 10, 11}));
}

TEST(TilemapExtensions, OnlyTheZeroLayerAndTheAskedTypeCount) {
    TileGrid grid;
    // Depth 3 from z = -1 makes the layers -1, 0 and 1, so there is one on each side of the layer
    // that is read.
    grid.SetBounds({0, 0, -1}, {2, 2, 3});
    auto floor = std::make_shared<FloorTile>(0);
    auto water = std::make_shared<WaterTile>();
    grid.SetTile({0, 0, 0}, floor);
    grid.SetTile({1, 0, 0}, water);
    grid.SetTile({1, 1, 0}, floor);  // one tile asset in many cells
    grid.SetTile({0, 1, 1}, floor);  // other layers are not read
    grid.SetTile({0, 1, -1}, floor);

    // The count is of filled cells, not of distinct assets: floor fills two cells of the layer and
    // water one.
    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(grid), 3);
    EXPECT_EQ(TilemapExtensions::GetTiles<FloorTile>(grid),
              (std::vector<FloorTile*>{floor.get(), floor.get()}));
    EXPECT_EQ(TilemapExtensions::GetTiles<WaterTile>(grid), (std::vector<WaterTile*>{water.get()}));
    // Asking for the base type matches both kinds of tile.
    EXPECT_EQ(TilemapExtensions::GetTiles<engine::Object>(grid).size(), 3u);
}

TEST(TileGrid, BoundsAlwaysHoldEveryTile) {
    TileGrid grid;
    auto t = std::make_shared<FloorTile>(0);
    // No bounds were set, so the first tile alone defines them: its cell becomes the origin, with
    // size 1 on each axis.
    grid.SetTile({3, -2, 0}, t);
    EXPECT_EQ(grid.origin(), (Vector3Int{3, -2, 0}));
    EXPECT_EQ(grid.size(), (Vector3Int{1, 1, 1}));
    grid.SetTile({0, 1, 0}, t);
    EXPECT_EQ(grid.origin(), (Vector3Int{0, -2, 0}));
    // The bounds now span x from 0 to 3 and y from -2 to 1, which is four cells each way.
    EXPECT_EQ(grid.size(), (Vector3Int{4, 4, 1}));
    EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(grid), 2);

    // Replacing and clearing keep one tile per cell.
    grid.SetTile({0, 1, 0}, std::make_shared<WaterTile>());
    EXPECT_EQ(grid.tileCount(), 2);
    EXPECT_NE(grid.GetTile<WaterTile>({0, 1, 0}), nullptr);
    EXPECT_EQ(grid.GetTile<FloorTile>({0, 1, 0}), nullptr);
    // A null tile empties the cell.
    grid.SetTile({0, 1, 0}, nullptr);
    EXPECT_EQ(grid.tileCount(), 1);
    EXPECT_FALSE(grid.HasTile({0, 1, 0}));

    // Shrinking the bounds drops what falls outside.
    grid.SetTile({0, 0, 0}, t);
    // Two tiles remain before this call, at (3,-2,0) and (0,0,0). The new bounds hold a single
    // cell, so only the second survives.
    grid.SetBounds({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(grid.tileCount(), 1);
    EXPECT_TRUE(grid.HasTile({0, 0, 0}));
    EXPECT_FALSE(grid.HasTile({3, -2, 0}));
}
