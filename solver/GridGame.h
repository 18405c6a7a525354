#pragma once

#include <vector>

#include "solver/Board.h"

namespace solver {

enum class Outcome { Playing, Won, Lost };

/// Why a level was lost.
enum class LossReason {
    None,
    Fell,         ///< a losing slide: nothing but the border ahead
    OutOfBricks,  ///< the tower ran out while the wall was still being laid
    EmptyTower,   ///< an ordinary slide used the last brick; an empty tower cannot go on
    IntoWater,    ///< a brick went down on a cell without floor and fell into the water
};

/// What one swipe did.
struct SwipeResult {
    SlideKind kind = SlideKind::Ordinary;
    /// Bricks laid (ordinary, closing) or picked up again (undo).
    int length = 0;
    /// False when the swipe changed nothing: a zero-length slide, an undo with nothing to undo,
    /// or any swipe after the level has ended.
    bool changed = false;
    Outcome outcome = Outcome::Playing;
    LossReason loss = LossReason::None;
};

/// A level played on its grid, swipe by swipe, undo included: the reference model of the game's
/// slides that the solver searches and that a run of the real game can be checked against.
/// The board must outlive the game.
class GridGame {
public:
    explicit GridGame(const Board& board);

    SwipeResult Play(Swipe swipe);

    /// The verdict on a planned ordinary, closing or losing slide with `bricksLeft` in the tower.
    static Outcome Judge(const SlidePlan& plan, int bricksLeft, LossReason* loss = nullptr);

    const Board& board() const { return *board_; }
    int position() const { return position_; }
    int bricksLeft() const { return bricksLeft_; }
    const WallBits& walls() const { return walls_; }
    Outcome outcome() const { return outcome_; }
    /// The capacity of the closed wall once the level is won; 0 before.
    int ballsTrapped() const { return ballsTrapped_; }
    /// Where the balls pour once the level is won; nothing inside before.
    const PourSpot& pour() const { return pour_; }
    /// Slides that an undo could still take back.
    int undoableSlides() const { return static_cast<int>(stack_.size()); }
    /// Where each slide that an undo could take back began, the oldest first: the cells that
    /// undos take the character back to, from the last one.
    std::vector<int> slideStarts() const {
        std::vector<int> starts;
        for (const Slide& s : stack_) starts.push_back(s.start);
        return starts;
    }

private:
    struct Slide {
        int start;
        Swipe swipe;
        int length;
    };

    const Board* board_;
    int position_;
    int bricksLeft_;
    WallBits walls_;
    std::vector<Slide> stack_;
    Outcome outcome_ = Outcome::Playing;
    int ballsTrapped_ = 0;
    PourSpot pour_;
};

}  // namespace solver
