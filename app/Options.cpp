#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool parseInteger(const std::string& text, long long min, long long max, long long& out) {
    // Digits only: strtoll would also take leading spaces and a sign.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1e6) return false;
    out = v;
    return true;
}

}  // namespace

const char* Options::Usage() {
    return "usage: brickloop [options]\n"
           "  (no options)             open the game in a window\n"
           "  --headless               run without a window\n"
           "  --level N|FILE           play level N of the level list (from 1) or a level file\n"
           "  --swipes \"W N E S ...\"   headless: swipes to play, in order\n"
           "  --autoplay               headless: play with the solver's solution\n"
           "  --frames N               stop after N frames\n"
           "  --max-seconds T          headless: stop after T seconds of game time\n"
           "  --trace FILE             write the JSON-lines trace of the run to FILE\n"
           "  --seed S                 seed of the random generator (default 1)\n"
           "  --data-dir DIR           folder for the saved progress (or BRICKLOOP_DATA_DIR)\n"
           "  --screenshot FILE.png    render, save a picture and exit\n"
           "  --title-picture          with --screenshot: the level alone, filling the picture\n"
           "  --size WxH               window or picture size in pixels (default 540x960)\n"
           "  --help                   this text\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // An empty value would quietly mean "none" (the default data folder, no trace).
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!parseInteger(v, 1, 100000000, n)) {
                error = "--frames takes a whole number from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--max-seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!parseSeconds(v, s)) {
                error = "--max-seconds takes a positive number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            o.maxSeconds = s;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!parseInteger(v, 0, 4294967295LL, n)) {
                error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--trace") {
            if (!value(o.trace)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--level") {
            if (!value(o.level)) return std::nullopt;
        } else if (a == "--swipes") {
            if (i + 1 >= args.size()) {
                error = "--swipes needs a value";
                return std::nullopt;
            }
            o.swipes = args[++i];
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--title-picture") {
            o.titlePicture = true;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInteger(v.substr(0, x), 64, 8192, w) ||
                !parseInteger(v.substr(x + 1), 64, 8192, h)) {
                error = "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if ((o.swipes || o.autoplay) && !o.headless) {
        error = std::string(o.autoplay ? "--autoplay" : "--swipes") + " needs --headless";
        if (o.swipes && !o.screenshot.empty()) error.clear();
        if (!error.empty()) return std::nullopt;
    }
    if (o.titlePicture && o.screenshot.empty()) {
        error = "--title-picture needs --screenshot";
        return std::nullopt;
    }
    if (o.swipes && o.autoplay) {
        error = "--swipes and --autoplay exclude each other";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
