// Builds without the renderer (BRICKLOOP_GL=OFF) have no window to open.
#include <cstdio>

#include "app/WindowedRunner.h"

namespace app {
int RunWindowed(const Options&) {
    std::fprintf(stderr,
                 "brickloop: this build has no window (configured with BRICKLOOP_GL=OFF).\n"
                 "  Play it with --headless, or build with BRICKLOOP_GL=ON.\n");
    return 1;
}
}  // namespace app
