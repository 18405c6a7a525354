#pragma once

#include "app/Options.h"

namespace app {

/// Plays the game in a window, or renders one picture of it (--screenshot); a build without the
/// renderer says it has no window. Returns the process exit code.
int RunWindowed(const Options& options);

}  // namespace app
