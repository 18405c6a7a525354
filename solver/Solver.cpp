#include "solver/Solver.h"

#include <algorithm>
#include <limits>

#include "solver/GridGame.h"

namespace solver {

namespace {

/// Positions in one flat arena (wall words, cell, parent, swipe) with an open-addressing index.
class PositionStore {
public:
    explicit PositionStore(int wordsPerWall) : words_(static_cast<size_t>(wordsPerWall)) {
        slots_.assign(1u << 12, kEmpty);
    }

    size_t size() const { return cell_.size(); }
    const std::uint64_t* wall(size_t i) const { return &wallWords_[i * words_]; }
    int cell(size_t i) const { return cell_[i]; }
    std::int32_t parent(size_t i) const { return parent_[i]; }
    Swipe swipe(size_t i) const { return swipe_[i]; }

    static constexpr size_t kMissing = std::numeric_limits<size_t>::max();

    /// The index of the position, or kMissing.
    size_t find(const std::uint64_t* wall, int cell) const {
        const std::uint32_t i = slots_[slot(wall, cell)];
        return i == kEmpty ? kMissing : i;
    }

    /// Adds a position that find() does not know; returns its index.
    size_t add(const std::uint64_t* wall, int cell, std::int32_t parent, Swipe swipe) {
        if ((size() + 1) * 2 > slots_.size()) grow();
        slots_[slot(wall, cell)] = static_cast<std::uint32_t>(size());
        wallWords_.insert(wallWords_.end(), wall, wall + words_);
        cell_.push_back(cell);
        parent_.push_back(parent);
        swipe_.push_back(swipe);
        return size() - 1;
    }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    std::uint64_t hash(const std::uint64_t* wall, int cell) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(cell);
        for (size_t i = 0; i < words_; ++i) {
            h ^= wall[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return h ^ (h >> 33);
    }

    /// The slot holding the position, or the empty slot where it would go.
    size_t slot(const std::uint64_t* wall, int cell) const {
        const size_t mask = slots_.size() - 1;
        for (size_t s = hash(wall, cell) & mask;; s = (s + 1) & mask) {
            const std::uint32_t i = slots_[s];
            if (i == kEmpty || (cell_[i] == cell && std::equal(wall, wall + words_, this->wall(i))))
                return s;
        }
    }

    void grow() {
        std::vector<std::uint32_t> slots(slots_.size() * 2, kEmpty);
        for (std::uint32_t i = 0; i < size(); ++i) {
            size_t s = hash(wall(i), cell_[i]) & (slots.size() - 1);
            while (slots[s] != kEmpty) s = (s + 1) & (slots.size() - 1);
            slots[s] = i;
        }
        slots_.swap(slots);
    }

    size_t words_;
    std::vector<std::uint64_t> wallWords_;
    std::vector<int> cell_;
    std::vector<std::int32_t> parent_;
    std::vector<Swipe> swipe_;
    std::vector<std::uint32_t> slots_;
};

std::uint64_t addSaturating(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

}  // namespace

SolveResult Solve(const game::LevelFile& level, const SolveLimits& limits) {
    return Solve(Board(level), limits);
}

SolveResult Solve(const Board& board, const SolveLimits& limits) {
    SolveResult result;
    // The index keeps positions as 32-bit numbers; memory runs out long before that.
    const size_t maxStates = std::min<size_t>(limits.maxStates, size_t{1} << 31);
    const int wordsPerWall = static_cast<int>(board.prelaid().words().size());
    PositionStore store(wordsPerWall);
    std::vector<std::uint64_t> paths;  // shortest swipe sequences reaching each position

    store.add(board.prelaid().words().data(), board.start(), -1, Swipe::North);
    paths.push_back(1);

    // The best win so far: the position it was played from and the swipe.
    std::int32_t winFrom = -1;
    Swipe winSwipe = Swipe::North;
    int winDepth = -1;

    WallBits walls(board.cells());
    size_t layerBegin = 0, layerEnd = 1;
    for (int depth = 0; layerBegin < layerEnd && !result.limitHit; ++depth) {
        if (winDepth >= 0 && !limits.exploreAll) break;
        for (size_t i = layerBegin; i < layerEnd && !result.limitHit; ++i) {
            std::copy_n(store.wall(i), wordsPerWall, walls.words().begin());
            const int from = store.cell(i);
            const int bricksLeft = board.bricks() - (walls.count() - board.prelaidCount());
            bool goesOn = false;
            for (Swipe swipe : kAllSwipes) {
                const SlidePlan plan = board.Plan(walls, from, swipe);
                if (plan.kind == SlideKind::Undo || plan.kind == SlideKind::Losing) continue;
                if (plan.length == 0) continue;
                const Outcome outcome = GridGame::Judge(plan, bricksLeft);
                if (outcome == Outcome::Lost) continue;
                goesOn = true;

                // Lay the bricks into a copy of the wall: start cell and onward, target left free.
                WallBits next = walls;
                for (int k = 0, cell = from; k < plan.length; ++k) {
                    next.set(cell);
                    cell = board.Next(cell, swipe);
                }
                if (board.isVoid(plan.target)) ++result.voidCrossings;

                if (outcome == Outcome::Won) {
                    if (winDepth >= 0 && winDepth < depth + 1) continue;
                    result.shortestSolutions = addSaturating(result.shortestSolutions, paths[i]);
                    const int balls = board.Capacity(next);
                    const PourSpot pour = board.Pour(next, plan.target);
                    // Balls that spill over the island would spoil the win: a pour inside comes
                    // before any number of balls.
                    const bool better =
                        winDepth < 0 || (pour.inside && !result.pourInside) ||
                        (pour.inside == result.pourInside && balls > result.ballsTrapped);
                    if (better) {
                        winDepth = depth + 1;
                        winFrom = static_cast<std::int32_t>(i);
                        winSwipe = swipe;
                        result.ballsTrapped = balls;
                        result.pourInside = pour.inside;
                        result.interiorCells = pour.interiorCells;
                        result.bricksUsed = next.count() - board.prelaidCount();
                    }
                    continue;
                }

                const size_t known = store.find(next.words().data(), plan.target);
                if (known != PositionStore::kMissing) {
                    if (known >= layerEnd) paths[known] = addSaturating(paths[known], paths[i]);
                    continue;
                }
                if (store.size() >= maxStates) {
                    result.limitHit = true;
                    break;
                }
                store.add(next.words().data(), plan.target, static_cast<std::int32_t>(i), swipe);
                paths.push_back(paths[i]);
            }
            if (!goesOn && !result.limitHit) {
                ++result.deadEnds;
                if (result.nearestDeadEnd < 0) result.nearestDeadEnd = depth;
            }
        }
        layerBegin = layerEnd;
        layerEnd = store.size();
    }

    result.states = store.size();
    if (winDepth >= 0) {
        result.solvable = true;
        result.swipes.push_back(winSwipe);
        for (std::int32_t i = winFrom; store.parent(static_cast<size_t>(i)) >= 0;
             i = store.parent(static_cast<size_t>(i)))
            result.swipes.push_back(store.swipe(static_cast<size_t>(i)));
        std::reverse(result.swipes.begin(), result.swipes.end());
    }
    return result;
}

}  // namespace solver
