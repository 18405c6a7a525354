/*
 * Turns the command line into an Options value or an error message. Parse walks the arguments
 * once: readSwitch takes those without a value, and the rest are looked up in kValuedOptions,
 * whose entries hold the function that checks and stores the value. combinationHolds runs after
 * the last argument, so the order of options that need or exclude each other does not matter. File
 * names and levels are stored as text and not opened or looked up here.
 */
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
    // strtoll reports overflow through errno and does not reset it, so an old value would refuse a
    // good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // "12x" stops at the x and is refused, as is a number outside min to max; out is left
    // untouched then.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also takes "1e3" for 1000, as well as "inf" and "nan"; isfinite rejects those two and
    // "1e999", which overflows to infinity.
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1e6) return false;
    out = v;
    return true;
}

// The options without a value; false for any other.
bool readSwitch(const std::string& a, Options& o) {
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--autoplay") {
        o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
        o.help = true;
    } else if (a == "--title-picture") {
        o.titlePicture = true;
    } else {
        return false;
    }
    return true;
}

// An option with a value, and what reads the value into the options (false, with the error,
// when the value is refused).
struct ValuedOption {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*read)(const std::string& v, Options& o, std::string& error);
    // Takes whatever follows, even nothing or what looks like an option ("--swipes ''" plays
    // no swipe).
    bool anyValue = false;
};

bool readFrames(const std::string& v, Options& o, std::string& error) {
    long long n;
    if (!parseInteger(v, 1, 100000000, n)) {
        error = "--frames takes a whole number from 1, not \"" + v + "\"";
        return false;
    }
    o.frames = n;
    return true;
}

bool readMaxSeconds(const std::string& v, Options& o, std::string& error) {
    double s;
    if (!parseSeconds(v, s)) {
        error = "--max-seconds takes a positive number of seconds, not \"" + v + "\"";
        return false;
    }
    o.maxSeconds = s;
    return true;
}

bool readSeed(const std::string& v, Options& o, std::string& error) {
    long long n;
    // The upper bound is 2^32 - 1, so the cast below keeps the value in a 32-bit unsigned.
    if (!parseInteger(v, 0, 4294967295LL, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
        return false;
    }
    o.seed = static_cast<unsigned>(n);
    return true;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2", which
// parseInteger refuses. Both halves must pass before either is stored.
bool readSize(const std::string& v, Options& o, std::string& error) {
    const size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInteger(v.substr(0, x), 64, 8192, w) ||
        !parseInteger(v.substr(x + 1), 64, 8192, h)) {
        error = "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

// In the lambdas the comma operator stores the text and then yields true, so these options accept
// whatever takesValue lets through. A name must equal the whole argument, so "--frames=5" is an
// unknown option.
const ValuedOption kValuedOptions[] = {
    {"--frames", readFrames},
    {"--max-seconds", readMaxSeconds},
    {"--seed", readSeed},
    {"--trace", [](const std::string& v, Options& o, std::string&) { return o.trace = v, true; }},
    {"--data-dir",
     [](const std::string& v, Options& o, std::string&) { return o.dataDir = v, true; }},
    {"--level", [](const std::string& v, Options& o, std::string&) { return o.level = v, true; }},
    {"--swipes", [](const std::string& v, Options& o, std::string&) { return o.swipes = v, true; },
     true},
    {"--screenshot",
     [](const std::string& v, Options& o, std::string&) { return o.screenshot = v, true; }},
    {"--record-audio",
     [](const std::string& v, Options& o, std::string&) { return o.recordAudio = v, true; }},
    {"--size", readSize},
};

const ValuedOption* valuedOption(const std::string& name) {
    for (const ValuedOption& option : kValuedOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Whether the argument after `i` is the option's value. An empty one would quietly mean "none"
// (the default data folder, no trace), and one that starts with "--" is the next option.
bool takesValue(const ValuedOption& option, const std::vector<std::string>& args, size_t i) {
    if (i + 1 >= args.size()) return false;
    const std::string& next = args[i + 1];
    // rfind from position 0 tests the start only. "--trace --headless" therefore reports a missing
    // value, while "--level -5" passes with its single dash and is refused later by ChooseLevel,
    // which names the valid range.
    return option.anyValue || (!next.empty() && next.rfind("--", 0) != 0);
}

// The options that need or exclude each other.
bool combinationHolds(const Options& o, std::string& error) {
    // Swipes and autoplay play without a window; swipes also in a screenshot's.
    const bool screenshotSwipes = o.swipes && !o.screenshot.empty();
    // swipes is an optional, so an empty --swipes counts as given. With --screenshot, swipes pass
    // without --headless, but autoplay on its own does not.
    if (!o.headless && !screenshotSwipes && (o.autoplay || o.swipes)) {
        error = std::string(o.autoplay ? "--autoplay" : "--swipes") + " needs --headless";
        return false;
    }
    if (!o.recordAudio.empty() && !o.headless) {
        error = "--record-audio needs --headless";
        return false;
    }
    if (o.titlePicture && o.screenshot.empty()) {
        error = "--title-picture needs --screenshot";
        return false;
    }
    // Both options can get this far with --headless, or with a screenshot, so the checks above do
    // not replace this one.
    if (o.swipes && o.autoplay) {
        error = "--swipes and --autoplay exclude each other";
        return false;
    }
    return true;
}

}  // namespace

// Returns a string literal, so the caller has nothing to free. An option added to readSwitch or
// kValuedOptions does not appear here by itself; its line has to be written too.
const char* Options::Usage() {
    return "usage: brickloop [options]\n"
           "  (no options)             open the game in a window\n"
           "  --headless               run without a window\n"
           "  --level N|FILE           play level N of the level list (from 1) or a level file\n"
           "  --swipes \"W N E S ...\"   headless: swipes to play, in order; also press:NAME (the\n"
           "                           button of that name) and back (the back key)\n"
           "  --autoplay               headless: play with the solver's solution\n"
           "  --frames N               stop after N frames\n"
           "  --max-seconds T          headless: stop after T seconds of game time\n"
           "  --trace FILE             write the JSON-lines trace of the run to FILE\n"
           "  --seed S                 seed of the random generator (default 1)\n"
           "  --data-dir DIR           folder for the saved progress (or BRICKLOOP_DATA_DIR)\n"
           "  --screenshot FILE.png    render, save a picture and exit\n"
           "  --title-picture          with --screenshot: the level alone, filling the picture\n"
           "  --size WxH               window or picture size in pixels (default 540x960)\n"
           "  --record-audio FILE.wav  headless: mix the run's sound into a WAV file\n"
           "  --help                   this text\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // An option given twice keeps its last value, as each read overwrites the field.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (readSwitch(a, o)) continue;
        const ValuedOption* option = valuedOption(a);
        if (!option) {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
        if (!takesValue(*option, args, i)) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // Stepping i onto the value keeps the loop from reading it as an option of its own.
        if (!option->read(args[++i], o, error)) return std::nullopt;
    }
    if (!combinationHolds(o, error)) return std::nullopt;
    return o;
}

}  // namespace app
