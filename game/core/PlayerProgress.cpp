#include "game/core/PlayerProgress.h"

#include <limits>

namespace game {

namespace {

// Sums that would leave the 32-bit range stop at its end instead.
std::int32_t clampedSum(std::int64_t sum) {
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// The readers of one key: false when the key holds a value that is not one of its type, which
// leaves `out` at its default.
bool readInt(const nlohmann::json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool readBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool readDouble(const nlohmann::json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<double>();
    return true;
}

}  // namespace

void PlayerProgress::AddCoins(std::int32_t newCoins) {
    coins = clampedSum(std::int64_t{coins} + newCoins);
}

void PlayerProgress::SpendCoins(std::int32_t c) {
    const std::int64_t left = std::int64_t{coins} - c;
    coins = left < 0 ? 0 : clampedSum(left);
}

nlohmann::ordered_json PlayerProgress::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Level"] = Level;
    j["globalLevelDoneCount"] = globalLevelDoneCount;
    j["tutorialDone"] = tutorialDone;
    j["coins"] = coins;
    j["musicOn"] = musicOn;
    j["sfxOn"] = sfxOn;
    j["hapticOn"] = hapticOn;
    j["appQuitTime"] = appQuitTime;
    j["finishedTutorials"] = finishedTutorials;
    j["antiResurection"] = antiResurection;
    return j;
}

std::optional<PlayerProgress> PlayerProgress::FromJson(const nlohmann::json& j,
                                                       std::vector<std::string>* defaulted) {
    if (!j.is_object()) return std::nullopt;
    PlayerProgress p;
    // A key that went wrong costs that key only (a reader leaves its field at the default); the
    // rest of the player's record is kept.
    const auto note = [&](bool read, const char* key) {
        if (!read && defaulted) defaulted->push_back(key);
    };
    note(readInt(j, "Level", p.Level), "Level");
    // The level number picks a template by remainder; the game never writes a negative one.
    if (p.Level < 0) {
        p.Level = 0;
        note(false, "Level");
    }
    note(readInt(j, "globalLevelDoneCount", p.globalLevelDoneCount), "globalLevelDoneCount");
    note(readBool(j, "tutorialDone", p.tutorialDone), "tutorialDone");
    note(readInt(j, "coins", p.coins), "coins");
    note(readBool(j, "musicOn", p.musicOn), "musicOn");
    note(readBool(j, "sfxOn", p.sfxOn), "sfxOn");
    note(readBool(j, "hapticOn", p.hapticOn), "hapticOn");
    note(readDouble(j, "appQuitTime", p.appQuitTime), "appQuitTime");
    note(readInt(j, "finishedTutorials", p.finishedTutorials), "finishedTutorials");
    note(readBool(j, "antiResurection", p.antiResurection), "antiResurection");
    return p;
}

}  // namespace game
