#pragma once

#include <cstdint>

namespace game {

/// How a panel hides; it always shows with a fade.
enum class GUIPanelAnimType : std::int32_t {
    Fade = 0,
    /// Gone at once.
    Pop = 1,
};

}  // namespace game
