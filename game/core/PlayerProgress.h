#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DateTime.h"

namespace game {

/// The player's persistent record, kept by the game manager for the whole run.
class PlayerProgress {
public:
    /// The level to play, counting from 0; the template played is Level modulo the level count.
    std::int32_t Level = 0;
    /// Level starts since the record was created.
    std::int32_t globalLevelDoneCount = 0;
    bool tutorialDone = false;
    std::int32_t coins = 0;
    bool musicOn = true;
    bool sfxOn = true;
    bool hapticOn = true;
    /// Local date and time of the last pause or quit, as minutes since 0001-01-01 00:00:00.
    double appQuitTime = 0.0;
    /// appQuitTime as a date; rebuilt after every read, never written.
    DateTime appQuitDateTime;
    std::int32_t finishedTutorials = 0;
    bool antiResurection = false;

    /// The level counted from 1.
    std::int32_t GUILevel() const { return Level + 1; }
    std::int32_t NextGUILevel() const { return Level + 2; }

    /// Rebuilds appQuitDateTime from appQuitTime.
    void FillData() { appQuitDateTime = DateTime::FromMinutes(appQuitTime); }
    void AddCoins(std::int32_t newCoins);
    /// Never leaves the balance below 0.
    void SpendCoins(std::int32_t c);

    /// The saved form: one compact object, the ten saved fields in declaration order.
    nlohmann::ordered_json ToJson() const;
    /// Reads the saved form by key: missing keys keep their defaults and unknown keys are
    /// ignored. A key whose value is not one of its field (of the wrong type, out of range, a
    /// negative Level) takes its default too, and its name is added to `defaulted`; the other
    /// keys are kept. Nothing when the JSON is not an object.
    static std::optional<PlayerProgress> FromJson(const nlohmann::json& json,
                                                  std::vector<std::string>* defaulted = nullptr);
};

}  // namespace game
