#pragma once

#include <cstdint>
#include <string>

namespace game {

/// Id of a GUI panel. Menu is also the root of the panel history.
enum class PanelNameID : std::int32_t {
    Menu = 0,
    Settings = 1,
    Gameplay = 2,
    GameoverWin = 3,
    GameoverLose = 4,
    Pause = 5,
    /// The levels reached, to play one of them again.
    LevelSelect = 6,
};

/// The id's name as log lines write it ("GameoverWin"); an unnamed value gives its number.
inline std::string ToString(PanelNameID id) {
    switch (id) {
        case PanelNameID::Menu:
            return "Menu";
        case PanelNameID::Settings:
            return "Settings";
        case PanelNameID::Gameplay:
            return "Gameplay";
        case PanelNameID::GameoverWin:
            return "GameoverWin";
        case PanelNameID::GameoverLose:
            return "GameoverLose";
        case PanelNameID::Pause:
            return "Pause";
        case PanelNameID::LevelSelect:
            return "LevelSelect";
    }
    return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace game
