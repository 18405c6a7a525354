#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {

/// A level as the designer writes it: a small text file under assets/levels.
///
///     # comment
///     title First steps
///     bricks 20
///     map
///     ~~~~~~~
///     ~#...#~
///     ~.S...~
///     ~~~~~~~
///
/// One character per cell, rows from North (top) to South, columns from West to East:
///   `.` floor, `#` obstacle on floor, `~` void (no floor), `S` the start cell (floor),
///   `W` a wall piece laid in advance (floor).
/// Header lines, before `map`, in any order: `bricks N` (1 to 99) and `title TEXT` (UTF-8), each
/// once; both required. Lines may end the Unix, the Windows or the old Macintosh way; a byte-order
/// mark at the start is skipped.
struct LevelFile {
    enum class Cell : char { Floor = '.', Obstacle = '#', Void = '~', Start = 'S', Wall = 'W' };

    static constexpr int kMinBricks = 1;
    static constexpr int kMaxBricks = 99;
    static constexpr int kMaxSide = 40;
    /// A level file is a few kilobytes (a 40 x 40 map is 1.6): a larger file is no level.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    std::string name;  ///< the file it came from, for messages
    std::string title;
    int bricks = 0;
    int width = 0;
    int height = 0;
    /// rows[r][c]; r = 0 is the northernmost row.
    std::vector<std::string> rows;

    Cell at(int column, int row) const { return static_cast<Cell>(rows[row][column]); }
    bool inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < width && row < height;
    }
    int startColumn() const;
    int startRow() const;

    /// World placement: cell centres at whole numbers, the map centred on (10, 10), North = +z.
    int worldX(int column) const { return 10 - (width - 1) / 2 + column; }
    int worldZ(int row) const { return 10 + (height - 1) / 2 - row; }

    /// The level as a file holds it: title, bricks and map, each header line once, LF line ends.
    /// Parse reads it back as the same level.
    std::string ToText() const;

    /// Parses the text; a malformed file throws engine::ContentError "NAME:LINE:COLUMN: what".
    static LevelFile Parse(const std::string& text, const std::string& name);
    /// Reads and parses an asset (a path relative to the asset folder).
    static LevelFile Load(const std::string& assetPath);
};

}  // namespace game
