#include "solver/Generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "solver/Board.h"
#include "solver/DesignRules.h"
#include "solver/GridGame.h"
#include "solver/Rng.h"

namespace solver {

namespace {

using Cell = game::LevelFile::Cell;

/// A number from the range, both ends included.
int draw(Rng& rng, IntRange range) {
    return rng.between(range.min, range.max);
}

struct Spot {
    int column, row;
};

// Steps of the four swipes, in the order of kAllSwipes: North, East, West, South.
constexpr int kDc[] = {0, 1, -1, 0}, kDr[] = {-1, 0, 0, 1};

/// Marks `n` of the cells in `from` (drawn without repeats) with `c`.
void scatter(std::vector<std::string>& rows, std::vector<Spot> from, int n, Cell c, Rng& rng) {
    n = std::min<int>(n, static_cast<int>(from.size()));
    for (int i = 0; i < n; ++i) {
        std::swap(from[i], from[i + rng.below(static_cast<int>(from.size()) - i)]);
        rows[from[i].row][from[i].column] = static_cast<char>(c);
    }
}

std::vector<Spot> cellsOf(const std::vector<std::string>& rows, Cell c, bool islandOnly) {
    std::vector<Spot> spots;
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    for (int r = 0; r < h; ++r)
        for (int col = 0; col < w; ++col) {
            const bool margin = r == 0 || col == 0 || r == h - 1 || col == w - 1;
            if (islandOnly && margin) continue;
            if (rows[r][col] == static_cast<char>(c)) spots.push_back({col, r});
        }
    return spots;
}

/// A random map with a winning line of `slides` swipes drawn into it, or nothing when the line
/// found no way on. The line goes first: from the start, slides of random direction and
/// length, each stopped by an obstacle put down (on the island or the margin) where none stood,
/// then a slide into its own wall. The obstacles and edge stops that are still wanted then go
/// anywhere off the line. The solver may well find a shorter way; the climb goes on from here.
// A straight run of `length` pre-laid wall pieces on the island's floor, across or down; false
// when no run of that length fits.
bool layPrelaid(std::vector<std::string>& rows, int length, Rng& rng) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    const char floor = static_cast<char>(Cell::Floor);
    const bool across = rng.below(2) == 0;
    const int dc = across ? 1 : 0, dr = across ? 0 : 1;
    std::vector<Spot> fits;
    for (const Spot s : cellsOf(rows, Cell::Floor, true)) {
        bool free = true;
        for (int k = 0; k < length && free; ++k) {
            const int c = s.column + k * dc, r = s.row + k * dr;
            free = c < w - 1 && r < h - 1 && rows[r][c] == floor;
        }
        if (free) fits.push_back(s);
    }
    if (fits.empty()) return false;
    const Spot s = fits[rng.below(static_cast<int>(fits.size()))];
    for (int k = 0; k < length; ++k)
        rows[s.row + k * dr][s.column + k * dc] = static_cast<char>(Cell::Wall);
    return true;
}

std::optional<std::vector<std::string>> drawMap(const GenerateOptions& o, int slides, Rng& rng) {
    const int w = o.width, h = o.height;
    const char floor = static_cast<char>(Cell::Floor), obstacle = static_cast<char>(Cell::Obstacle),
               wall = static_cast<char>(Cell::Wall);
    std::vector<std::string> rows(h, std::string(w, static_cast<char>(Cell::Void)));
    for (int r = 1; r < h - 1; ++r)
        for (int c = 1; c < w - 1; ++c) rows[r][c] = floor;
    const int island = (w - 2) * (h - 2);
    auto margin = [&](int c, int r) { return r == 0 || c == 0 || r == h - 1 || c == w - 1; };
    auto inMap = [&](int c, int r) { return c >= 0 && r >= 0 && c < w && r < h; };

    scatter(rows, cellsOf(rows, Cell::Floor, true), draw(rng, o.holes), Cell::Void, rng);
    if (o.prelaid > 0 && !layPrelaid(rows, o.prelaid, rng)) return std::nullopt;
    const std::vector<Spot> floors = cellsOf(rows, Cell::Floor, true);
    if (floors.empty()) return std::nullopt;
    const Spot start = floors[rng.below(static_cast<int>(floors.size()))];

    // The line, on a copy where its own wall is laid: 'W' marks it there, as a wall piece.
    std::vector<std::string> line = rows;
    int c = start.column, r = start.row, edgeStops = 0;
    const int maxEdgeStops = o.edgeStops.max;
    std::vector<Spot> onLine{start};
    for (int slide = 0; slide < slides; ++slide) {
        struct Way {
            int d, k;
        };
        std::vector<Way> ways;
        const bool closing = slide + 1 == slides;
        for (int d = 0; d < 4; ++d)
            for (int k = 1;; ++k) {
                const int sc = c + k * kDc[d], sr = r + k * kDr[d];
                if (!inMap(sc, sr) || margin(sc, sr) || line[sr][sc] != floor) break;
                const int nc = sc + kDc[d], nr = sr + kDr[d];
                if (!inMap(nc, nr)) break;
                const char next = line[nr][nc];
                if (closing ? next == wall
                            : next == obstacle || (next == floor && !margin(nc, nr)) ||
                                  (margin(nc, nr) && next != obstacle && edgeStops < maxEdgeStops))
                    ways.push_back({d, k});
            }
        if (ways.empty()) return std::nullopt;
        const Way way = ways[rng.below(static_cast<int>(ways.size()))];
        for (int k = 0; k < way.k; ++k) line[r + k * kDr[way.d]][c + k * kDc[way.d]] = wall;
        c += way.k * kDc[way.d];
        r += way.k * kDr[way.d];
        onLine.push_back({c, r});
        const int nc = c + kDc[way.d], nr = r + kDr[way.d];
        if (!closing && line[nr][nc] != obstacle) {
            line[nr][nc] = rows[nr][nc] = obstacle;
            edgeStops += margin(nc, nr);
        }
    }
    // What the line covers stays free of obstacles.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (line[row][col] == wall && rows[row][col] == floor) onLine.push_back({col, row});
    std::vector<std::string> keep = rows;
    for (const Spot s : onLine) keep[s.row][s.column] = 'x';

    const int obstacles = static_cast<int>(std::lround(draw(rng, o.obstacles) * island / 100.0));
    const int placed = static_cast<int>(cellsOf(rows, Cell::Obstacle, true).size());
    scatter(rows, cellsOf(keep, Cell::Floor, true), obstacles - placed, Cell::Obstacle, rng);
    // The margin's cells beside the island, corners left out: nothing slides into a corner.
    std::vector<Spot> edge;
    for (int col = 1; col < w - 1; ++col) edge.insert(edge.end(), {{col, 0}, {col, h - 1}});
    for (int row = 1; row < h - 1; ++row) edge.insert(edge.end(), {{0, row}, {w - 1, row}});
    std::erase_if(edge, [&](Spot s) { return rows[s.row][s.column] == obstacle; });
    scatter(rows, edge, draw(rng, o.edgeStops) - edgeStops, Cell::Obstacle, rng);

    rows[start.row][start.column] = static_cast<char>(Cell::Start);
    return rows;
}

bool solvableWith(game::LevelFile level, int bricks, int* used = nullptr) {
    level.bricks = bricks;
    SolveLimits limits;
    limits.exploreAll = false;
    const SolveResult r = Solve(level, limits);
    if (used) *used = r.bricksUsed;
    return r.solvable;
}

/// The fewest bricks that win the level (winning is never harder with more), or nothing.
std::optional<int> fewestBricks(const game::LevelFile& level) {
    // A solution with a full tower wins with just the bricks it lays, too: every ordinary slide
    // still leaves the bricks of the closing one.
    int lo = game::LevelFile::kMinBricks, hi = 0;
    if (!solvableWith(level, game::LevelFile::kMaxBricks, &hi)) return std::nullopt;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (solvableWith(level, mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}

/// Whether the region the solution's balls pour into would let them out without its obstacles.
bool obstaclesCloseTheRegion(const game::LevelFile& level, const SolveResult& result) {
    const Board board(level);
    GridGame game(board);
    for (Swipe s : result.swipes) game.Play(s);
    game::LevelFile open = level;
    for (std::string& row : open.rows) std::replace(row.begin(), row.end(), '#', '.');
    return !Board(open).Pour(game.walls(), game.position()).inside;
}

}  // namespace

PourRoom MeasurePourRoom(const game::LevelFile& level, const SolveResult& result) {
    if (!result.solvable) return {};
    const Board board(level);
    GridGame game(board);
    for (Swipe s : result.swipes) game.Play(s);
    const PourSpot& pour = game.pour();
    if (!pour.inside) return {};
    int cmin = board.width(), cmax = -1, rmin = board.height(), rmax = -1;
    for (int cell = 0; cell < board.cells(); ++cell)
        if (game.walls().test(cell)) {
            cmin = std::min(cmin, board.column(cell));
            cmax = std::max(cmax, board.column(cell));
            rmin = std::min(rmin, board.row(cell));
            rmax = std::max(rmax, board.row(cell));
        }
    // In half cells, as the pour point may lie on a cell edge.
    const int c2 = cmin + cmax, r2 = rmin + rmax;
    PourRoom room;
    for (int cell = 0; cell < board.cells(); ++cell)
        if (pour.region.test(cell) && std::abs(2 * board.row(cell) - r2) <= 4) ++room.band;
    room.west = board.width();
    for (int r : {r2 / 2, (r2 + 1) / 2}) {
        int west = 0;
        while (c2 / 2 - west > 0 && pour.region.test(r * board.width() + c2 / 2 - west - 1)) ++west;
        room.west = std::min(room.west, west);
    }
    const int tower = game.position();
    room.towerWest = std::abs(2 * board.row(tower) - r2) <= 2 && 2 * board.column(tower) < c2;
    return room;
}

bool RoomFor(const PourRoom& room, int balls) {
    return room.west >= std::min(4, 1 + balls / 50) && !room.towerWest &&
           room.band * kBallsPerBandCell >= balls;
}

namespace {

std::string levelText(const std::vector<std::string>& rows, const std::string& title, int bricks,
                      const std::string& comment) {
    std::string text =
        "# " + comment + "\ntitle " + title + "\nbricks " + std::to_string(bricks) + "\nmap\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

std::string rangeText(IntRange r) {
    return std::to_string(r.min) + ".." + std::to_string(r.max);
}

}  // namespace

std::string GenerateOptions::CommandLine() const {
    std::string line = "--seed " + std::to_string(seed) + " --size " + std::to_string(width) + "x" +
                       std::to_string(height) + " --par " + rangeText(par) + " --balls " +
                       rangeText(balls) + " --obstacles " + rangeText(obstacles) +
                       " --edge-stops " + rangeText(edgeStops) + " --holes " + rangeText(holes) +
                       " --spare " + rangeText(spare) + " --prelaid " + std::to_string(prelaid) +
                       " --dead-ends " + std::to_string(minDeadEnds);
    if (obstaclesClose) line += " --obstacles-close";
    line += " --climb " + std::to_string(climb);
    // A candidate found late needs as many tries again to be found from its header.
    if (maxTries != GenerateOptions{}.maxTries) line += " --tries " + std::to_string(maxTries);
    return line;
}

std::string CheckOptions(const GenerateOptions& o) {
    if (o.count < 1) return "--count must be at least 1";
    if (o.width < 3 || o.height < 3) return "--size must be at least 3x3 (an island in its margin)";
    if (o.width > DesignRules::kLaterColumns || o.height > DesignRules::kLaterRows)
        return "--size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
               ": a shipped level has at most " + std::to_string(DesignRules::kLaterColumns) + "x" +
               std::to_string(DesignRules::kLaterRows) + " cells";
    const std::pair<const char*, IntRange> ranges[] = {{"--par", o.par},
                                                       {"--balls", o.balls},
                                                       {"--obstacles", o.obstacles},
                                                       {"--edge-stops", o.edgeStops},
                                                       {"--holes", o.holes},
                                                       {"--spare", o.spare}};
    for (const auto& [name, r] : ranges)
        if (r.min < 0 || r.max < r.min)
            return std::string(name) + " " + rangeText(r) + ": not a range of whole numbers";
    if (o.par.min < 2) return "--par starts at 2: only the first level is solved by one swipe";
    if (o.balls.max > DesignRules::kMaxBalls)
        return "--balls " + rangeText(o.balls) + ": a shipped level traps at most " +
               std::to_string(DesignRules::kMaxBalls);
    if (o.obstacles.max > 100) return "--obstacles is a percentage of the island, 0 to 100";
    if (o.prelaid < 0 || o.prelaid > std::max(o.width, o.height) - 2)
        return "--prelaid must fit on the island";
    if (o.minDeadEnds < 0) return "--dead-ends must not be negative";
    if (o.climb < 0) return "--climb must not be negative";
    if (o.maxTries < 1) return "--tries must be at least 1";
    return "";
}

namespace {

/// A map with its best brick count, solved and graded.
struct Graded {
    std::vector<std::string> rows;
    game::LevelFile level;
    SolveResult result;
    Difficulty difficulty;
    /// Features it lacks: the trap and room for the balls, and those the options ask for, needed
    /// pre-laid pieces and obstacles that close the region.
    int missing;
};

class Search {
public:
    Search(const GenerateOptions& o) : o_(o), rng_(o.seed) {
        const bool early =
            o.width <= DesignRules::kEarlyColumns && o.height <= DesignRules::kEarlyRows;
        number_ = early ? 2 : DesignRules::kLaterLevelsFrom;
        const int island = (o.width - 2) * (o.height - 2);
        obstacles_ = {static_cast<int>(std::lround(o.obstacles.min * island / 100.0)),
                      static_cast<int>(std::lround(o.obstacles.max * island / 100.0))};
    }

    long long maps() const { return maps_; }
    bool exhausted() const { return maps_ >= o_.maxTries; }

    /// The next candidate: a random map that keeps the rules, changed one cell at a time
    /// towards the features asked for and then the highest score, its par at most a target
    /// drawn from the range; the best map met on the way, or nothing when none has every
    /// feature and a par in the range.
    std::optional<Graded> Next() {
        const int target = draw(rng_, o_.par);
        const int spare = draw(rng_, o_.spare);
        std::optional<Graded> current;
        while (!current && !exhausted()) {
            // A map whose line found no way on counts as a map tried all the same.
            if (const auto rows = drawMap(o_, target, rng_))
                current = grade(*rows, spare, target);
            else
                ++maps_;
        }
        if (!current) return {};
        // Threshold accepting: a change is kept unless it costs more than a threshold that
        // falls from over a swipe of par to nothing, so the search leaves a local top early on
        // and settles on one at the end. No random draw decides it, so no floating-point
        // function of the library does either.
        Graded best = *current;
        for (int step = 0; step < o_.climb && !exhausted(); ++step) {
            auto next = grade(mutate(current->rows), spare, target);
            if (!next) continue;
            const double threshold = kThreshold * (o_.climb - step) / o_.climb;
            if (fitness(*next) + threshold < fitness(*current)) continue;
            current = std::move(next);
            if (better(*current, best)) best = *current;
        }
        if (!acceptable(best)) return {};
        return best;
    }

private:
    /// Points a change may cost at the start of a climb.
    static constexpr double kThreshold = 12.0;

    bool acceptable(const Graded& g) const {
        return g.missing == 0 && o_.par.contains(static_cast<int>(g.result.swipes.size()));
    }
    bool better(const Graded& a, const Graded& b) const {
        if (acceptable(a) != acceptable(b)) return acceptable(a);
        return fitness(a) > fitness(b);
    }
    /// A feature missing weighs like five swipes of par: enough to climb towards it, not so
    /// much that the climb never crosses a map without it.
    static double fitness(const Graded& g) { return g.difficulty.score - 50.0 * g.missing; }

    /// The map solved with the fewest bricks that win it plus `spare`; nothing unless it keeps
    /// the design rules, the ball range and the par (at most `target`).
    std::optional<Graded> grade(const std::vector<std::string>& rows, int spare, int target) {
        ++maps_;
        if (!counts(rows)) return {};
        std::string text = levelText(rows, "t", game::LevelFile::kMaxBricks, "");
        Graded g{rows, game::LevelFile::Parse(text, "candidate"), {}, {}, 0};
        const auto fewest = fewestBricks(g.level);
        if (!fewest) return {};
        g.level.bricks = std::min(game::LevelFile::kMaxBricks, *fewest + spare);
        g.result = Solve(g.level);
        if (static_cast<int>(g.result.swipes.size()) > target) return {};
        if (!o_.balls.contains(g.result.ballsTrapped)) return {};
        if (!DesignProblems(g.level, g.result, number_).empty()) return {};
        g.difficulty = *Grade(g.level, g.result);
        const bool trap = static_cast<int>(g.result.deadEnds) >= o_.minDeadEnds &&
                          (o_.minDeadEnds == 0 || DesignRules::HasTrap(g.result));
        g.missing = !trap + !RoomFor(MeasurePourRoom(g.level, g.result), g.result.ballsTrapped) +
                    (o_.prelaid > 0 && g.difficulty.prelaid <= 0) +
                    (o_.obstaclesClose && !obstaclesCloseTheRegion(g.level, g.result));
        return g;
    }

    /// The obstacles, edge stops and holes within the options' ranges.
    bool counts(const std::vector<std::string>& rows) const {
        int obstacles = 0, edgeStops = 0, holes = 0;
        const int h = o_.height, w = o_.width;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const bool margin = r == 0 || c == 0 || r == h - 1 || c == w - 1;
                const char cell = rows[r][c];
                if (cell == static_cast<char>(Cell::Obstacle)) ++(margin ? edgeStops : obstacles);
                if (cell == static_cast<char>(Cell::Void) && !margin) ++holes;
            }
        return obstacles >= obstacles_.min && obstacles <= obstacles_.max &&
               o_.edgeStops.contains(edgeStops) && o_.holes.contains(holes);
    }

    /// One random change: an island cell turned (floor, obstacle, hole), an obstacle moved to
    /// a neighbouring cell, an edge stop put down or taken away, or the start moved. Pre-laid
    /// pieces stay where they are.
    std::vector<std::string> mutate(std::vector<std::string> rows) {
        const int h = o_.height, w = o_.width;
        const char floor = static_cast<char>(Cell::Floor),
                   obstacle = static_cast<char>(Cell::Obstacle),
                   hole = static_cast<char>(Cell::Void);
        const int kind = rng_.below(o_.holes.max > 0 ? 5 : 4);
        const int r = 1 + rng_.below(h - 2), c = 1 + rng_.below(w - 2);
        if (kind == 0 || kind == 4) {
            const char other = kind == 0 ? obstacle : hole;
            if (rows[r][c] == floor)
                rows[r][c] = other;
            else if (rows[r][c] == other)
                rows[r][c] = floor;
        } else if (kind == 1) {
            const int d = rng_.below(4), nr = r + kDr[d], nc = c + kDc[d];
            if (rows[r][c] == obstacle && nr > 0 && nc > 0 && nr < h - 1 && nc < w - 1 &&
                rows[nr][nc] == floor)
                std::swap(rows[r][c], rows[nr][nc]);
        } else if (kind == 2) {
            const int side = rng_.below(4);
            const bool row = side < 2;
            const int along = 1 + rng_.below((row ? w : h) - 2);
            char& cell =
                row ? rows[side == 0 ? 0 : h - 1][along] : rows[along][side == 2 ? 0 : w - 1];
            cell = cell == obstacle ? hole : obstacle;
        } else {
            const auto floors = cellsOf(rows, Cell::Floor, true);
            if (!floors.empty()) {
                for (std::string& line : rows) std::replace(line.begin(), line.end(), 'S', floor);
                const Spot s = floors[rng_.below(static_cast<int>(floors.size()))];
                rows[s.row][s.column] = static_cast<char>(Cell::Start);
            }
        }
        return rows;
    }

    const GenerateOptions& o_;
    Rng rng_;
    int number_ = 0;
    IntRange obstacles_;
    long long maps_ = 0;
};

}  // namespace

std::vector<Candidate> Generate(const GenerateOptions& o,
                                const std::function<bool(const Candidate&)>& onFound) {
    std::vector<Candidate> found;
    if (!CheckOptions(o).empty()) return found;
    Search search(o);
    while (static_cast<int>(found.size()) < o.count && !search.exhausted()) {
        auto g = search.Next();
        if (!g) continue;
        Candidate c;
        c.number = static_cast<int>(found.size()) + 1;
        c.attempt = search.maps();
        const std::string title =
            "Candidate " + std::to_string(o.seed) + "-" + std::to_string(c.number);
        c.text = levelText(
            g->rows, title, g->level.bricks,
            "brickloop-generate " + o.CommandLine() + ": candidate " + std::to_string(c.number));
        c.level = game::LevelFile::Parse(c.text, title);
        c.result = std::move(g->result);
        c.difficulty = g->difficulty;
        found.push_back(std::move(c));
        if (onFound && !onFound(found.back())) break;
    }
    return found;
}

}  // namespace solver
