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

std::optional<PlayerProgress> PlayerProgress::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    PlayerProgress p;
    const bool ok = readInt(j, "Level", p.Level) &&
                    readInt(j, "globalLevelDoneCount", p.globalLevelDoneCount) &&
                    readBool(j, "tutorialDone", p.tutorialDone) && readInt(j, "coins", p.coins) &&
                    readBool(j, "musicOn", p.musicOn) && readBool(j, "sfxOn", p.sfxOn) &&
                    readBool(j, "hapticOn", p.hapticOn) &&
                    readDouble(j, "appQuitTime", p.appQuitTime) &&
                    readInt(j, "finishedTutorials", p.finishedTutorials) &&
                    readBool(j, "antiResurection", p.antiResurection);
    // The level number picks a template by remainder; the game never writes a negative one.
    if (!ok || p.Level < 0) return std::nullopt;
    return p;
}

}  // namespace game
