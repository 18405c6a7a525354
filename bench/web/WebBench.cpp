// The web build's simulation speed: every level of the shipped set played by autoplay, as
// `brickloop --headless --autoplay` plays them (BM_AutoplayAllLevels natively), in the browser.
// Prints one line, "brickloop-web-bench " and a JSON object: game seconds, frames and the wall
// seconds of each pass over the set (the first pass warms the browser's compiler up).
#include <chrono>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/LevelSet.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace {

constexpr int kPasses = 4;

}  // namespace

int main() {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot("/assets");
    const size_t count = bench::LevelCount();
    nlohmann::json result = {{"levels", count}, {"passes", nlohmann::json::array()}};
    for (int pass = 0; pass < kPasses; ++pass) {
        bench::LevelSetPlay play;
        const auto start = std::chrono::steady_clock::now();
        for (size_t n = 1; n <= count; ++n) {
            std::string error;
            if (!bench::PlayLevel(n, "/save", play, error)) {
                std::printf("brickloop-web-bench {\"error\": %s}\n",
                            nlohmann::json(error).dump().c_str());
                return 1;
            }
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result["passes"].push_back({{"game_s", play.gameSeconds},
                                    {"frames", play.frames},
                                    {"won", play.won},
                                    {"wall_s", wall}});
    }
    std::printf("brickloop-web-bench %s\n", result.dump().c_str());
    return 0;
}
