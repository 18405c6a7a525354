/*
 * Numbers the sounds; a zero-initialised value is Null.
 */
#pragma once

namespace game {

enum class Sound {
    Null = 0,
    Jump = 1,
    Run = 2,
};

}  // namespace game
