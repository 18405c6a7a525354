#pragma once

namespace game {

/// Why a level was lost, in the words of the solver's grid model: the component where the loss
/// happens names it.
enum class LossReason {
    None,
    /// A losing slide: nothing but the border ahead, and the character went over the edge.
    Fell,
    /// The tower ran out while the slide's wall was still being laid.
    OutOfBricks,
    /// An ordinary slide used the last brick: an empty tower cannot go on.
    EmptyTower,
    /// A wall brick went down where there is no floor and fell into the water.
    IntoWater,
};

/// The trace's word for it ("fell", "outOfBricks", ...).
inline const char* ToString(LossReason r) {
    switch (r) {
        case LossReason::None:
            return "none";
        case LossReason::Fell:
            return "fell";
        case LossReason::OutOfBricks:
            return "outOfBricks";
        case LossReason::EmptyTower:
            return "emptyTower";
        case LossReason::IntoWater:
            return "intoWater";
    }
    return "none";
}

/// What the lose card says, in a word or two.
inline const char* PlayerText(LossReason r) {
    switch (r) {
        case LossReason::Fell:
            return "Off the edge";
        case LossReason::OutOfBricks:
            return "Not enough bricks for that slide";
        case LossReason::EmptyTower:
            return "Out of bricks";
        case LossReason::IntoWater:
            return "A brick in the water";
        case LossReason::None:
            break;
    }
    return "";
}

}  // namespace game
