#include "tools/generator/Generator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "tools/solver/Board.h"
#include "tools/solver/DesignRules.h"
#include "tools/solver/GridGame.h"

namespace tools {

namespace {

using Cell = game::LevelFile::Cell;

/// SplitMix64: a small generator whose numbers are the same on every machine and compiler (the
/// standard library's distributions are not), so a seed names the same levels everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int in(IntRange r) { return r.min + below(r.max - r.min + 1); }

private:
    std::uint64_t state_;
};

struct Spot {
    int column, row;
};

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

/// A random map as the options draw it, or nothing when its pre-laid run found no room.
std::optional<std::vector<std::string>> drawMap(const GenerateOptions& o, Rng& rng) {
    const int w = o.width, h = o.height;
    std::vector<std::string> rows(h, std::string(w, static_cast<char>(Cell::Void)));
    for (int r = 1; r < h - 1; ++r)
        for (int c = 1; c < w - 1; ++c) rows[r][c] = static_cast<char>(Cell::Floor);
    const int island = (w - 2) * (h - 2);

    scatter(rows, cellsOf(rows, Cell::Floor, true), rng.in(o.holes), Cell::Void, rng);
    const int obstacles = static_cast<int>(std::lround(rng.in(o.obstacles) * island / 100.0));
    scatter(rows, cellsOf(rows, Cell::Floor, true), obstacles, Cell::Obstacle, rng);

    // The margin's cells beside the island, corners left out: nothing slides into a corner.
    std::vector<Spot> margin;
    for (int c = 1; c < w - 1; ++c) margin.insert(margin.end(), {{c, 0}, {c, h - 1}});
    for (int r = 1; r < h - 1; ++r) margin.insert(margin.end(), {{0, r}, {w - 1, r}});
    scatter(rows, margin, rng.in(o.edgeStops), Cell::Obstacle, rng);

    if (o.prelaid > 0) {
        const bool across = rng.below(2) == 0;
        const int dc = across ? 1 : 0, dr = across ? 0 : 1;
        std::vector<Spot> fits;
        for (const Spot s : cellsOf(rows, Cell::Floor, true)) {
            bool free = true;
            for (int k = 0; k < o.prelaid && free; ++k) {
                const int c = s.column + k * dc, r = s.row + k * dr;
                free = c < w - 1 && r < h - 1 && rows[r][c] == static_cast<char>(Cell::Floor);
            }
            if (free) fits.push_back(s);
        }
        if (fits.empty()) return std::nullopt;
        const Spot s = fits[rng.below(static_cast<int>(fits.size()))];
        for (int k = 0; k < o.prelaid; ++k)
            rows[s.row + k * dr][s.column + k * dc] = static_cast<char>(Cell::Wall);
    }

    const std::vector<Spot> floor = cellsOf(rows, Cell::Floor, true);
    if (floor.empty()) return std::nullopt;
    const Spot start = floor[rng.below(static_cast<int>(floor.size()))];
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
    return line + " --climb " + std::to_string(climb);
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
    /// Features the options ask for that it lacks: the trap, needed pre-laid pieces, obstacles
    /// that close the region.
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

    /// The next candidate: a random map that keeps the rules, climbed towards the features the
    /// options ask for and then the highest score, its par at most a target drawn from the
    /// range; nothing when the climb ends below the range or short of a feature.
    std::optional<Graded> Next() {
        const int target = rng_.in(o_.par);
        const int spare = rng_.in(o_.spare);
        std::optional<Graded> best;
        while (!best && !exhausted()) {
            if (const auto rows = drawMap(o_, rng_)) best = grade(*rows, spare, target);
        }
        // One change at a time, kept unless it makes the map worse. A plateau is walked on,
        // since the next rise may lie across it.
        for (int still = 0; best && still < o_.climb && !exhausted();) {
            auto next = grade(mutate(best->rows), spare, target);
            if (!next || worse(*next, *best)) {
                ++still;
                continue;
            }
            still = worse(*best, *next) ? 0 : still + 1;
            best = std::move(next);
        }
        if (!best || best->missing > 0) return {};
        if (!o_.par.contains(static_cast<int>(best->result.swipes.size()))) return {};
        return best;
    }

private:
    static bool worse(const Graded& a, const Graded& b) {
        if (a.missing != b.missing) return a.missing > b.missing;
        return a.difficulty.score < b.difficulty.score;
    }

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
        g.missing = !trap + (o_.prelaid > 0 && g.difficulty.prelaid <= 0) +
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

    /// One random change: an island cell turned (floor, obstacle, hole), an edge stop put down
    /// or taken away, or the start moved. Pre-laid pieces stay where they are.
    std::vector<std::string> mutate(std::vector<std::string> rows) {
        const int h = o_.height, w = o_.width;
        const char floor = static_cast<char>(Cell::Floor),
                   obstacle = static_cast<char>(Cell::Obstacle),
                   hole = static_cast<char>(Cell::Void);
        const int kind = rng_.below(o_.holes.max > 0 ? 4 : 3);
        if (kind == 0 || kind == 3) {
            char& cell = rows[1 + rng_.below(h - 2)][1 + rng_.below(w - 2)];
            const char other = kind == 0 ? obstacle : hole;
            if (cell == floor)
                cell = other;
            else if (cell == other)
                cell = floor;
        } else if (kind == 1) {
            const int side = rng_.below(4);
            const bool row = side < 2;
            const int along = 1 + rng_.below((row ? w : h) - 2);
            char& cell =
                row ? rows[side == 0 ? 0 : h - 1][along] : rows[along][side == 2 ? 0 : w - 1];
            cell = cell == obstacle ? hole : obstacle;
        } else {
            const auto floors = cellsOf(rows, Cell::Floor, true);
            if (!floors.empty()) {
                for (std::string& r : rows) std::replace(r.begin(), r.end(), 'S', floor);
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

}  // namespace tools
