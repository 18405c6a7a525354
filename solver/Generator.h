#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/content/LevelFile.h"
#include "solver/Difficulty.h"
#include "solver/Solver.h"

namespace solver {

/// A range of whole numbers, both ends included.
struct IntRange {
    int min = 0;
    int max = 0;
    bool contains(int n) const { return n >= min && n <= max; }
};

/// What the generator makes. Every count is drawn anew for each map it tries.
struct GenerateOptions {
    std::uint64_t seed = 1;
    /// Candidates to find.
    int count = 10;
    /// The whole map, void margin included: an island of floor one cell inside it.
    int width = 11, height = 15;
    /// Swipes of the shortest solution.
    IntRange par{6, 12};
    /// Obstacles on the island, in percent of its cells.
    IntRange obstacles{8, 14};
    /// Obstacles on the void margin, where a slide off the island stops instead of falling.
    IntRange edgeStops{2, 5};
    /// Cells without floor inside the island.
    IntRange holes{0, 0};
    /// Balls the solution's wall traps.
    IntRange balls{1, 300};
    /// Bricks beyond the fewest the level can be won with.
    IntRange spare{0, 2};
    /// Pre-laid wall pieces, in one straight run: the level cannot be won without them.
    int prelaid = 0;
    /// The wall alone does not close the region the balls pour into: obstacles close it too.
    bool obstaclesClose = false;
    /// Dead ends the level must hold, the nearest one within three swipes of the start.
    int minDeadEnds = 1;
    /// Changes tried on each candidate's map.
    int climb = 3000;
    /// Maps to try before giving up.
    long long maxTries = 200000;

    /// The options that shape the maps, as brickloop-generate takes them ("--seed 7 --size 11x15
    /// ..."): candidate N is the same for every count from N up and every number of tries that
    /// reaches it.
    std::string CommandLine() const;
};

/// A level the generator found, graded.
struct Candidate {
    /// The file as written: a comment with the command line, the title
    /// "Candidate SEED-N" and the map.
    std::string text;
    game::LevelFile level;
    SolveResult result;
    Difficulty difficulty;
    /// Its number among the candidates (from 1), and that of the map tried that gave it.
    int number = 0;
    long long attempt = 0;
};

/// Candidates that keep the level set's design rules and the options. Each grows from a random
/// map with a winning line drawn into it, changed one cell at a time towards the features asked
/// for and a higher score, always with the fewest bricks that win it plus the spare ones. The
/// same options always give the same candidates, in the same order; fewer than `count` when
/// `maxTries` ran out first.
/// `found` is called with every candidate as it is found; it returns false to stop there.
std::vector<Candidate> Generate(const GenerateOptions& options,
                                const std::function<bool(const Candidate&)>& found = {});

/// Where the balls pile up once the wall has closed. In the game they spread along x far more
/// than along z, and the pile drifts West as the clones push apart: a pile with too little room
/// there spills over the wall, or over the tower, which has sunk to the floor by then.
struct PourRoom {
    /// Cells of the region in a line West of the pour point (the lesser of its two rows when it
    /// lies on a cell edge).
    int west = 0;
    /// Cells of the region within two rows of the pour point.
    int band = 0;
    /// The tower stands West of the pour point, within a row of it.
    bool towerWest = false;
};
/// The room of the solution's balls; nothing when they pour outside.
PourRoom MeasurePourRoom(const game::LevelFile& level, const SolveResult& result);

/// Room for `balls`, as measured on the shipped levels and on candidates played in the game: a
/// West run of one cell, and one more for every 50 balls up to 4; a band cell for every 7 balls;
/// and the tower out of the pile's way.
inline constexpr int kBallsPerBandCell = 7;
bool RoomFor(const PourRoom& room, int balls);

/// Why the options cannot make a candidate that keeps the design rules ("" when they can).
std::string CheckOptions(const GenerateOptions& options);

}  // namespace solver
