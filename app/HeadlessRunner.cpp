#include "app/HeadlessRunner.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/core/Scene.h"

namespace app {

int RunHeadless(const Options& options) {
    Session session(options);
    if (!session.ok()) return 1;
    engine::Scene& scene = session.scene();

    const long long frames = options.frames.value_or(600);
    constexpr double kFrame = 1.0 / 60.0;
    for (long long i = 0; i < frames; ++i) scene.Frame(kFrame);
    session.Quit();

    nlohmann::json summary = {{"frames", scene.time().frameCount},
                              {"gameSeconds", scene.time().time},
                              {"objects", scene.objectCount()}};
    std::printf("%s\n", summary.dump().c_str());
    return 0;
}

}  // namespace app
