/*
 * Lists the fuzz targets by name and function in a static array, so the span handed out stays
 * valid after the call.
 */
#include <array>

#include "engine/io/Log.h"
#include "fuzz/targets/FuzzTarget.h"

namespace fuzz {

std::span<const FuzzTarget> AllTargets() {
    static constexpr std::array<FuzzTarget, 4> kTargets = {{
        {"save_file", &SaveFile},
        {"progress_json", &ProgressJson},
        {"level_file", &LevelFile},
        {"configuration", &Configuration},
    }};
    return kTargets;
}

void QuietProcess() {
    engine::Log::SetConsoleEnabled(false);
}

}  // namespace fuzz
