#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace engine {
class Scene;
}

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
/// plus the signal. `afterFrame`, when given, sees the scene after every frame (tools that watch
/// a whole run).
std::optional<nlohmann::json> PlayHeadless(
    const Options& options, std::string& error, int& exitCode,
    const std::function<void(const engine::Scene&)>& afterFrame = nullptr);

}  // namespace app
