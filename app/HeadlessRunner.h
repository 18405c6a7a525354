#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace app {

/// Runs the game's frame loop without a window at a fixed 60 frames a second, so that the same
/// options and seed always give the same run, and prints a one-line JSON summary.
/// Returns the process exit code.
int RunHeadless(const Options& options);

/// The same run, returning the summary instead of printing it: {"outcome", "level", "title",
/// "ballsTrapped", "ballsSpawned", "bricksLeft", "slides", "gameSeconds", "frames", and with
/// autoplay "solution" and "predictedBalls"}. Nothing, with `error` and `exitCode`, when the
/// options or the content are refused, or the trace could not be written. A run stopped by
/// SIGTERM or SIGINT ends after the frame under way, with its summary and an `exitCode` of 128
/// plus the signal.
std::optional<nlohmann::json> PlayHeadless(const Options& options, std::string& error, int& exitCode);

}  // namespace app
