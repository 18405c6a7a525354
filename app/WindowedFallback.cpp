// Until the renderer exists, the windowed mode runs the headless loop.
#include <cstdio>

#include "app/HeadlessRunner.h"

namespace app {
int RunWindowed(const Options& options) {
    std::fprintf(stderr, "brickloop: no renderer in this build yet; running headless\n");
    return RunHeadless(options);
}
}  // namespace app
