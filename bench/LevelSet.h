#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "engine/io/Resources.h"

namespace bench {

/// How many levels the shipped list holds.
inline std::size_t LevelCount() {
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    return list.at("AllLevels").size();
}

/// What playing levels of the set added up to.
struct LevelSetPlay {
    double gameSeconds = 0;
    long long frames = 0;
    int won = 0;
};

/// Level n (from 1) played as `brickloop --headless --autoplay --level n` plays it, its saves in
/// `dataDir`, added to `play`; false, with `error`, when it could not be played.
inline bool PlayLevel(std::size_t n, const std::string& dataDir, LevelSetPlay& play,
                      std::string& error) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = std::to_string(n);
    options.dataDir = dataDir;
    int exitCode = 0;
    const auto summary = app::PlayHeadless(options, error, exitCode);
    if (!summary) return false;
    play.gameSeconds += summary->at("gameSeconds").get<double>();
    play.frames += summary->at("frames").get<long long>();
    if (summary->at("outcome") == "won") ++play.won;
    return true;
}

}  // namespace bench
