#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The command line of `brickloop`.
struct Options {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    std::optional<long long> frames;
    std::optional<double> maxSeconds;
    std::string trace;
    std::string dataDir;
    std::optional<unsigned> seed;
    /// A level number of the level list (from 1) or a level file.
    std::string level;
    std::optional<std::string> swipes;
    std::string screenshot;
    /// Headless: a WAV file of the run's sound, mixed as it would have played.
    std::string recordAudio;
    /// With a screenshot: the level alone, its map filling the picture, without the canvas.
    bool titlePicture = false;
    int width = 540, height = 960;

    /// Parses argv; on a bad option returns nothing and sets `error` to a message naming it.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace app
