// The web build's simulation speed: every level of the shipped set played by autoplay, as
// `brickloop --headless --autoplay` plays them (BM_AutoplayAllLevels natively), in the browser.
// Prints one line, "brickloop-web-bench " and a JSON object: game seconds, frames and the wall
// seconds of each pass over the set (the first pass warms the browser's compiler up).
#include <chrono>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace {

constexpr int kPasses = 4;

size_t levelCount() {
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    return list.at("AllLevels").size();
}

}  // namespace

int main() {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot("/assets");
    const size_t count = levelCount();
    nlohmann::json result = {{"levels", count}, {"passes", nlohmann::json::array()}};
    for (int pass = 0; pass < kPasses; ++pass) {
        double gameSeconds = 0;
        long long frames = 0;
        int won = 0;
        const auto start = std::chrono::steady_clock::now();
        for (size_t n = 1; n <= count; ++n) {
            app::Options options;
            options.headless = true;
            options.autoplay = true;
            options.level = std::to_string(n);
            options.dataDir = "/save";
            std::string error;
            int exitCode = 0;
            const auto summary = app::PlayHeadless(options, error, exitCode);
            if (!summary) {
                std::printf("brickloop-web-bench {\"error\": %s}\n",
                            nlohmann::json(error).dump().c_str());
                return 1;
            }
            gameSeconds += summary->at("gameSeconds").get<double>();
            frames += summary->at("frames").get<long long>();
            if (summary->at("outcome") == "won") ++won;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result["passes"].push_back(
            {{"game_s", gameSeconds}, {"frames", frames}, {"won", won}, {"wall_s", wall}});
    }
    std::printf("brickloop-web-bench %s\n", result.dump().c_str());
    return 0;
}
