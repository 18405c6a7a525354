#pragma once

#include "app/Options.h"

namespace app {

/// Runs the game's frame loop without a window at a fixed 60 frames a second, so that the same
/// options and seed always give the same run, and prints a one-line JSON summary.
/// Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace app
