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

// The breadth-first search, one layer of positions (the swipes from the start) at a time.
class Search {
public:
    Search(const Board& board, const Position& from, const SolveLimits& limits)
        : board_(board),
          limits_(limits),
          // The index keeps positions as 32-bit numbers; memory runs out long before that.
          maxStates_(std::min<size_t>(limits.maxStates, size_t{1} << 31)),
          wordsPerWall_(static_cast<int>(board.prelaid().words().size())),
          store_(wordsPerWall_),
          walls_(board.cells()),
          startBricks_(from.bricksLeft),
          startPieces_(from.walls.count()) {
        store_.add(from.walls.words().data(), from.cell, -1, Swipe::North);
        paths_.push_back(1);
    }

    SolveResult Run() {
        size_t layerBegin = 0;
        for (int depth = 0; layerBegin < layerEnd_ && !result_.limitHit; ++depth) {
            if (winDepth_ >= 0 && !limits_.exploreAll) break;
            for (size_t i = layerBegin; i < layerEnd_ && !result_.limitHit; ++i) expand(i, depth);
            layerBegin = layerEnd_;
            layerEnd_ = store_.size();
        }
        result_.states = store_.size();
        if (winDepth_ >= 0) {
            result_.solvable = true;
            result_.swipes = lineTo(winFrom_);
            result_.swipes.push_back(winSwipe_);
        }
        if (deadEnd_ >= 0) result_.deadEndSwipes = lineTo(deadEnd_);
        return result_;
    }

private:
    // The swipes from the start to position `i`.
    std::vector<Swipe> lineTo(std::int32_t i) const {
        std::vector<Swipe> line;
        for (; store_.parent(static_cast<size_t>(i)) >= 0;
             i = store_.parent(static_cast<size_t>(i)))
            line.push_back(store_.swipe(static_cast<size_t>(i)));
        std::reverse(line.begin(), line.end());
        return line;
    }

    // Every swipe from position `i`, `depth` swipes from the start.
    void expand(size_t i, int depth) {
        std::copy_n(store_.wall(i), wordsPerWall_, walls_.words().begin());
        const int from = store_.cell(i);
        // Every brick laid since the start position came out of the tower.
        const int bricksLeft = startBricks_ - (walls_.count() - startPieces_);
        bool goesOn = false;
        for (Swipe swipe : kAllSwipes) {
            const SlidePlan plan = board_.Plan(walls_, from, swipe);
            if (plan.kind == SlideKind::Undo || plan.kind == SlideKind::Losing) continue;
            if (plan.length == 0) continue;
            const Outcome outcome = GridGame::Judge(plan, bricksLeft);
            if (outcome == Outcome::Lost) continue;
            goesOn = true;

            // Lay the bricks into a copy of the wall: start cell and onward, target left free.
            WallBits next = walls_;
            for (int k = 0, cell = from; k < plan.length; ++k) {
                next.set(cell);
                cell = board_.Next(cell, swipe);
            }
            if (board_.isVoid(plan.target)) ++result_.voidCrossings;

            if (outcome == Outcome::Won) {
                win(i, depth, swipe, next, plan.target);
                continue;
            }
            const size_t known = store_.find(next.words().data(), plan.target);
            if (known != PositionStore::kMissing) {
                if (known >= layerEnd_) paths_[known] = addSaturating(paths_[known], paths_[i]);
                continue;
            }
            if (store_.size() >= maxStates_) {
                result_.limitHit = true;
                break;
            }
            store_.add(next.words().data(), plan.target, static_cast<std::int32_t>(i), swipe);
            paths_.push_back(paths_[i]);
        }
        if (!goesOn && !result_.limitHit) {
            ++result_.deadEnds;
            if (result_.nearestDeadEnd < 0) {
                result_.nearestDeadEnd = depth;
                deadEnd_ = static_cast<std::int32_t>(i);
            }
        }
    }

    // A winning swipe from position `i`: counted, and kept when it beats the best win so far.
    void win(size_t i, int depth, Swipe swipe, const WallBits& wall, int target) {
        if (winDepth_ >= 0 && winDepth_ < depth + 1) return;
        result_.shortestSolutions = addSaturating(result_.shortestSolutions, paths_[i]);
        const int balls = board_.Capacity(wall);
        const PourSpot pour = board_.Pour(wall, target);
        // Balls that spill over the island would spoil the win: a pour inside comes before any
        // number of balls.
        const bool better = winDepth_ < 0 || (pour.inside && !result_.pourInside) ||
                            (pour.inside == result_.pourInside && balls > result_.ballsTrapped);
        if (!better) return;
        winDepth_ = depth + 1;
        winFrom_ = static_cast<std::int32_t>(i);
        winSwipe_ = swipe;
        result_.ballsTrapped = balls;
        result_.pourInside = pour.inside;
        result_.interiorCells = pour.interiorCells;
        result_.bricksUsed = wall.count() - startPieces_;
    }

    const Board& board_;
    const SolveLimits& limits_;
    const size_t maxStates_;
    const int wordsPerWall_;
    PositionStore store_;
    std::vector<std::uint64_t> paths_;     // shortest swipe sequences reaching each position
    WallBits walls_;                       // the wall of the position being expanded
    const int startBricks_, startPieces_;  // the tower and the wall of the start position
    size_t layerEnd_ = 1;
    SolveResult result_;
    // The best win so far: the position it was played from and the swipe.
    std::int32_t winFrom_ = -1;
    Swipe winSwipe_ = Swipe::North;
    int winDepth_ = -1;
    std::int32_t deadEnd_ = -1;  // the nearest dead end
};

}  // namespace

std::size_t BytesPerState(const Board& board) {
    const std::size_t position = board.prelaid().words().size() * sizeof(std::uint64_t) +
                                 sizeof(int) + sizeof(std::int32_t) + sizeof(Swipe) +
                                 sizeof(std::uint64_t);  // and its count of paths
    // A vector doubling holds its old and its new array at once: up to three times the size.
    // The index keeps at most four slots a position, eight while it doubles.
    return 3 * position + 6 * sizeof(std::uint32_t);
}

SolveResult Solve(const game::LevelFile& level, const SolveLimits& limits) {
    return Solve(Board(level), limits);
}

SolveResult Solve(const Board& board, const SolveLimits& limits) {
    return Solve(board, Position::Start(board), limits);
}

SolveResult Solve(const Board& board, const Position& from, const SolveLimits& limits) {
    return Search(board, from, limits).Run();
}

}  // namespace solver
