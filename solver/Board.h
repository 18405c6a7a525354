#pragma once

#include <vector>

#include "game/content/LevelFile.h"
#include "solver/Swipe.h"
#include "solver/WallBits.h"

namespace solver {

/// What a swipe does, classified the way the game classifies its slides on whole cells.
enum class SlideKind {
    Ordinary,  ///< stops on the cell before the first obstacle (no wall nearer)
    Closing,   ///< stops on the cell before the first wall piece (nearer than any obstacle)
    Undo,      ///< a wall piece stands on the neighbouring cell: back to where the last slide began
    Losing,    ///< nothing ahead but the border of the map
};

/// A planned slide. For Ordinary and Closing: `length` cells from the start to `target`, and as
/// many wall bricks laid, on the start cell and the length - 1 cells after it. Length 0 means
/// the swipe changes nothing. For Undo and Losing, `length` and `target` are unused (0, -1).
struct SlidePlan {
    SlideKind kind = SlideKind::Ordinary;
    int length = 0;
    int target = -1;
    /// A brick of this slide would go down on a cell without floor: it falls into the water.
    bool intoWater = false;
};

/// Where the balls pour once the wall has closed: the centre of the wall pieces' extent.
struct PourSpot {
    /// Every cell under the centre is free and lies in a region that the wall, the obstacles
    /// and the standing tower close off from the water: the balls stay in the enclosure.
    bool inside = false;
    /// The cells of that region (floor all of them); 0 when the balls pour outside.
    int interiorCells = 0;
    /// Those cells, one bit each; empty when the balls pour outside.
    WallBits region;
    /// The point they pour at, in cells from the centre of the map's North-West cell: a half
    /// on an edge between two columns or rows. Set whenever there is a wall.
    float column = 0, row = 0;
};

/// The fixed part of a level on its grid: size, obstacles, pre-laid wall, start, brick budget.
/// Cells are numbered row-major, row 0 northernmost, as in the level file.
class Board {
public:
    /// Balls per square unit of the wall's extent, as the game's configuration ships it.
    static constexpr float kBallsPerSquare = 2.0f;

    explicit Board(const game::LevelFile& level);

    int width() const { return width_; }
    int height() const { return height_; }
    int cells() const { return width_ * height_; }
    int start() const { return start_; }
    int bricks() const { return bricks_; }
    int column(int cell) const { return cell % width_; }
    int row(int cell) const { return cell / width_; }
    bool obstacle(int cell) const { return obstacle_[cell]; }
    bool isVoid(int cell) const { return void_[cell]; }
    /// The wall pieces the level starts with.
    const WallBits& prelaid() const { return prelaid_; }
    int prelaidCount() const { return prelaidCount_; }

    /// The neighbouring cell in the swipe's direction, or -1 off the map.
    int Next(int cell, Swipe swipe) const;
    /// Classifies a swipe from `from` with the wall pieces `walls` (pre-laid ones included).
    SlidePlan Plan(const WallBits& walls, int from, Swipe swipe) const;
    /// Balls trapped by the wall `walls`: the extent between the outermost piece centres along x
    /// and z, times two per square unit, truncated in single precision as the game does, and at
    /// most the game's CloneBalls::kMaxBalls.
    int Capacity(const WallBits& walls) const;
    /// Where the balls of the wall `walls` pour, with the tower standing on `tower` (the cell the
    /// closing slide ended on; -1 for none). A centre on a cell edge or corner needs every cell
    /// it touches free.
    PourSpot Pour(const WallBits& walls, int tower) const;
    /// The world centre of a cell (x East, z North).
    int worldX(int cell) const { return worldX0_ + column(cell); }
    int worldZ(int cell) const { return worldZ0_ - row(cell); }

private:
    int width_ = 0, height_ = 0, start_ = -1, bricks_ = 0, prelaidCount_ = 0;
    int worldX0_ = 0, worldZ0_ = 0;
    std::vector<bool> obstacle_, void_;
    WallBits prelaid_;
};

}  // namespace solver
