/*
 * Gives six pitch choices fixed numbers, 0 to 5.
 */
#pragma once

namespace game {

enum class PitchType {
    Normal = 0,
    Low = 1,
    High = 2,
    RandomLow = 3,
    RandomNormal = 4,
    RandomHigh = 5,
};

}  // namespace game
