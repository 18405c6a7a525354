#include "solver/GridGame.h"

#include <algorithm>

namespace solver {

GridGame::GridGame(const Board& board)
    : board_(&board),
      position_(board.start()),
      bricksLeft_(board.bricks()),
      walls_(board.prelaid()) {}

Outcome GridGame::Judge(const SlidePlan& plan, int bricksLeft, LossReason* loss) {
    auto lose = [&](LossReason why) {
        if (loss) *loss = why;
        return Outcome::Lost;
    };
    if (loss) *loss = LossReason::None;
    switch (plan.kind) {
        case SlideKind::Losing:
            return lose(LossReason::Fell);
        case SlideKind::Undo:
            return Outcome::Playing;
        case SlideKind::Closing:
            if (plan.intoWater) return lose(LossReason::IntoWater);
            // The wall closes as its last brick is laid, so the very last brick may go into it.
            return bricksLeft < plan.length ? lose(LossReason::OutOfBricks) : Outcome::Won;
        case SlideKind::Ordinary:
            if (plan.length == 0) return Outcome::Playing;
            if (plan.intoWater) return lose(LossReason::IntoWater);
            if (bricksLeft < plan.length) return lose(LossReason::OutOfBricks);
            if (bricksLeft == plan.length) return lose(LossReason::EmptyTower);
            return Outcome::Playing;
    }
    return Outcome::Playing;
}

SwipeResult GridGame::Play(Swipe swipe) {
    const SlidePlan plan = board_->Plan(walls_, position_, swipe);
    SwipeResult result;
    result.kind = plan.kind;
    if (outcome_ != Outcome::Playing) {
        result.outcome = outcome_;
        return result;
    }

    if (plan.kind == SlideKind::Undo) {
        if (stack_.empty()) return result;
        // Back over the last slide's wall, from its start up to the cell before the character,
        // picking every brick up again.
        const Slide last = stack_.back();
        stack_.pop_back();
        int cell = last.start;
        for (int i = 0; i < last.length; ++i, cell = board_->Next(cell, last.swipe)) {
            walls_.reset(cell);
            ++bricksLeft_;
        }
        position_ = last.start;
        result.length = last.length;
        result.changed = true;
        return result;
    }

    result.outcome = Judge(plan, bricksLeft_, &result.loss);
    if (plan.kind == SlideKind::Losing || plan.length == 0) {
        result.changed = plan.kind == SlideKind::Losing;
        outcome_ = result.outcome;
        return result;
    }

    // Bricks go down on the start cell and onward; the target cell stays free. When the tower
    // runs out part way, the laying stops there and the level is lost.
    const int laid = std::min(plan.length, bricksLeft_);
    int cell = position_;
    for (int i = 0; i < laid; ++i, cell = board_->Next(cell, swipe)) walls_.set(cell);
    bricksLeft_ -= laid;
    stack_.push_back({position_, swipe, plan.length});
    position_ = plan.target;
    result.length = laid;
    result.changed = true;
    outcome_ = result.outcome;
    if (outcome_ == Outcome::Won) {
        ballsTrapped_ = board_->Capacity(walls_);
        pour_ = board_->Pour(walls_, position_);
    }
    return result;
}

}  // namespace solver
