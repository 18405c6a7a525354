#pragma once

#include <cstdint>

namespace game {

/// Chooses which pair of fade durations a panel uses.
enum class PanelType : std::int32_t {
    Screen = 0,
    Popup = 1,
};

}  // namespace game
