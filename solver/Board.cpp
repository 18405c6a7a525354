#include "solver/Board.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"
#include "game/outcome/CloneBalls.h"

namespace solver {

using Cell = game::LevelFile::Cell;

Board::Board(const game::LevelFile& level)
    : width_(level.width),
      height_(level.height),
      bricks_(level.bricks),
      worldX0_(level.worldX(0)),
      worldZ0_(level.worldZ(0)),
      obstacle_(static_cast<size_t>(level.width * level.height), false),
      void_(static_cast<size_t>(level.width * level.height), false),
      prelaid_(level.width * level.height) {
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c) {
            const int cell = r * width_ + c;
            switch (level.at(c, r)) {
                case Cell::Obstacle:
                    obstacle_[cell] = true;
                    break;
                case Cell::Void:
                    void_[cell] = true;
                    break;
                case Cell::Wall:
                    prelaid_.set(cell);
                    ++prelaidCount_;
                    break;
                case Cell::Start:
                    start_ = cell;
                    break;
                case Cell::Floor:
                    break;
            }
        }
    // A parsed level always has its start; a level put together in code might not.
    if (start_ < 0) engine::Fail("Board::Board(): level \"" + level.name + "\" has no start cell");
}

int Board::Next(int cell, Swipe swipe) const {
    const int c = column(cell), r = row(cell);
    switch (swipe) {
        case Swipe::North:
            return r > 0 ? cell - width_ : -1;
        case Swipe::South:
            return r + 1 < height_ ? cell + width_ : -1;
        case Swipe::East:
            return c + 1 < width_ ? cell + 1 : -1;
        case Swipe::West:
            return c > 0 ? cell - 1 : -1;
    }
    return -1;
}

SlidePlan Board::Plan(const WallBits& walls, int from, Swipe swipe) const {
    // A piece k cells ahead is hit k - 0.5 away. A wall on the neighbouring cell (0.5 < 1.0) is an
    // undo; a wall nearer than every obstacle (k - 0.5 > 1.1 for k >= 2) closes the loop; an
    // obstacle nearer than every wall ends an ordinary slide. Past the map only the border ring
    // is left, which nothing stops at.
    // Bricks go down on every cell before the one where the slide stops.
    int cell = from, last = from, k = 0;
    bool laidOnVoid = false, lastVoid = void_[from];
    while ((cell = Next(cell, swipe)) >= 0) {
        ++k;
        if (walls.test(cell)) {
            if (k == 1) return {SlideKind::Undo, 0, -1};
            return {SlideKind::Closing, k - 1, last, laidOnVoid};
        }
        if (obstacle_[cell]) return {SlideKind::Ordinary, k - 1, last, laidOnVoid};
        laidOnVoid = laidOnVoid || lastVoid;
        last = cell;
        lastVoid = void_[cell];
    }
    return {SlideKind::Losing, 0, -1};
}

int Board::Capacity(const WallBits& walls) const {
    // Same order of operations and precision as the game's measurement of the wall.
    float xmin = 2147483648.0f, xmax = -2147483648.0f, zmin = 2147483648.0f, zmax = -2147483648.0f;
    for (int cell = 0; cell < cells(); ++cell) {
        if (!walls.test(cell)) continue;
        const float x = static_cast<float>(worldX(cell)), z = static_cast<float>(worldZ(cell));
        if (x < xmin) xmin = x;
        if (x >= xmax) xmax = x;
        if (z < zmin) zmin = z;
        if (z >= zmax) zmax = z;
    }
    if (xmax < xmin) return 0;  // no wall at all: nothing to measure
    const float xSize = xmax - xmin, zSize = zmax - zmin;
    const float balls = (zSize * xSize) * kBallsPerSquare;
    return static_cast<int>(std::min(balls, static_cast<float>(game::CloneBalls::kMaxBalls)));
}

PourSpot Board::Pour(const WallBits& walls, int tower) const {
    int cmin = width_, cmax = -1, rmin = height_, rmax = -1;
    for (int cell = 0; cell < cells(); ++cell) {
        if (!walls.test(cell)) continue;
        cmin = std::min(cmin, column(cell));
        cmax = std::max(cmax, column(cell));
        rmin = std::min(rmin, row(cell));
        rmax = std::max(rmax, row(cell));
    }
    if (cmax < 0) return {};
    auto blocked = [&](int cell) { return walls.test(cell) || obstacle_[cell] || cell == tower; };

    // The centre in half cells: an odd sum puts it on the edge between two columns (rows).
    PourSpot outside;
    outside.column = static_cast<float>(cmin + cmax) / 2.0f;
    outside.row = static_cast<float>(rmin + rmax) / 2.0f;
    const int c0 = (cmin + cmax) / 2, c1 = (cmin + cmax + 1) / 2;
    const int r0 = (rmin + rmax) / 2, r1 = (rmin + rmax + 1) / 2;
    const int under[] = {r0 * width_ + c0, r0 * width_ + c1, r1 * width_ + c0, r1 * width_ + c1};
    for (int cell : under)
        if (blocked(cell)) return outside;

    // The region of free cells round the centre; reaching the map's edge or a cell without
    // floor lets the balls out into the water.
    WallBits seen(cells());
    std::vector<int> open{under[0]};
    seen.set(under[0]);
    int region = 0;
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        ++region;
        if (void_[cell]) return outside;
        for (Swipe s : kAllSwipes) {
            const int next = Next(cell, s);
            if (next < 0) return outside;
            if (seen.test(next) || blocked(next)) continue;
            seen.set(next);
            open.push_back(next);
        }
    }
    // Free cells that touch each other share the region; checked all the same.
    for (int cell : under)
        if (!seen.test(cell)) return outside;
    return {true, region, std::move(seen), outside.column, outside.row};
}

}  // namespace solver
