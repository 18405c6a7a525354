// brickloop-generate: candidate level files from a seed, each solved and graded.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "solver/Generator.h"
#include "solver/SolveReport.h"

namespace {

// Collects the command line into solver::GenerateOptions, has solver::CheckOptions judge the
// whole, and makes the output folder before the search begins. solver::Generate then calls back
// with a candidate, and the callback writes its file and prints its report line straight away.
// Files are therefore on disk as the search goes on, and they stay there when it ends with fewer
// than asked. The small parsers report failure by their result, and main words the message.
constexpr const char* kUsage =
    "usage: brickloop-generate --seed S --count N [options]\n"
    "Writes N candidate level files, each keeping the level set's design rules, and prints the\n"
    "solver's JSON line for each (its \"score\" grades it). The same seed and options always\n"
    "write the same files.\n"
    "  --seed S             the random seed (a whole number)\n"
    "  --count N            candidates to write\n"
    "  --out DIR            the folder to write them in, as candidate-S-NNN.txt (default .)\n"
    "  --size WxH           the whole map, void margin included (default 11x15, at most 14x21)\n"
    "  --par MIN..MAX       swipes of the shortest solution (default 6..12)\n"
    "  --balls MIN..MAX     balls the solution's wall traps (default 1..300)\n"
    "  --obstacles MIN..MAX obstacles on the island, percent of its cells (default 8..14)\n"
    "  --edge-stops MIN..MAX obstacles on the void margin (default 2..5)\n"
    "  --holes MIN..MAX     cells without floor inside the island (default 0..0)\n"
    "  --spare MIN..MAX     bricks beyond the fewest that win (default 0..2)\n"
    "  --prelaid N          a straight run of N pre-laid pieces the level needs (default 0)\n"
    "  --obstacles-close    obstacles, not the wall alone, close the balls' region\n"
    "  --dead-ends N        at least N dead ends, one within 3 swipes of the start (default 1)\n"
    "  --climb N            changes tried on each candidate's map (default 3000; fewer is\n"
    "                       faster, more finds harder levels)\n"
    "  --tries N            maps to try before giving up (default 200000)\n"
    "  --help               this text\n"
    "A range may be one number (--par 9). Exit status: 0 when N candidates were written, 1\n"
    "when fewer were found or a file could not be written, 2 on a usage error.\n";

// Gives back exit status 2, so main can print the problem and return in one statement.
int usageError(const std::string& what) {
    std::cerr << "brickloop-generate: " << what << "\n" << kUsage;
    return 2;
}

// The type of out sets the range: a number too large for it fails instead of wrapping. The whole
// text has to be used up, so "12x", " 12" and the empty string fail.
template <typename T>
bool wholeNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && !text.empty();
}

// "6..12" or "9".
bool range(const std::string& text, solver::IntRange& out) {
    // A single number sets both ends, so "9" means 9..9.
    const size_t dots = text.find("..");
    if (dots == std::string::npos) {
        if (!wholeNumber(text, out.min)) return false;
        out.max = out.min;
        return true;
    }
    // For "6..12" the dots are at position 1, which leaves "6" and "12". An open end such as "6.."
    // fails because its second part is empty. The order of the two ends is not compared here.
    return wholeNumber(text.substr(0, dots), out.min) &&
           wholeNumber(text.substr(dots + 2), out.max);
}

// Splits at the first x: "11x15" gives 11 and 15. width may already be changed when the height
// turns out bad, which does no harm because main then stops.
bool size(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && wholeNumber(text.substr(0, x), width) &&
           wholeNumber(text.substr(x + 1), height);
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a write that fails at that late point, as on
    // a full disk, still counts as a failure.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    solver::GenerateOptions options;
    std::filesystem::path folder = ".";
    // These record that the option was given, which the numbers in options cannot tell.
    bool seeded = false, counted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Handled ahead of the rest because it takes no value; further down it would swallow the
        // next argument.
        if (a == "--obstacles-close") {
            options.obstaclesClose = true;
            continue;
        }
        if (a.size() < 2 || a[0] != '-') return usageError("unexpected argument " + a);
        if (i + 1 >= argc) return usageError(a + " needs a value");
        // The value is taken whatever it looks like, so one that starts with a dash reaches its
        // parser and is not read as an option.
        const std::string v = argv[++i];
        bool ok = true;
        // Sets both flags at once. A bad number clears seeded too, but the test of ok after the
        // chain ends the program first.
        if (a == "--seed")
            ok = seeded = wholeNumber(v, options.seed);
        else if (a == "--count")
            ok = counted = wholeNumber(v, options.count);
        else if (a == "--out")
            folder = v;
        else if (a == "--size")
            ok = size(v, options.width, options.height);
        else if (a == "--par")
            ok = range(v, options.par);
        else if (a == "--balls")
            ok = range(v, options.balls);
        else if (a == "--obstacles")
            ok = range(v, options.obstacles);
        else if (a == "--edge-stops")
            ok = range(v, options.edgeStops);
        else if (a == "--holes")
            ok = range(v, options.holes);
        else if (a == "--spare")
            ok = range(v, options.spare);
        else if (a == "--prelaid")
            ok = wholeNumber(v, options.prelaid);
        else if (a == "--dead-ends")
            ok = wholeNumber(v, options.minDeadEnds);
        else if (a == "--climb")
            ok = wholeNumber(v, options.climb);
        else if (a == "--tries")
            ok = wholeNumber(v, options.maxTries);
        else
            return usageError("unknown option " + a);
        if (!ok) return usageError(a + " " + v + ": not a whole number, range or size");
    }
    if (!seeded) return usageError("--seed is required");
    if (!counted) return usageError("--count is required");
    // Runs after the loop because options may come in any order, and so the set is judged as a
    // whole. An empty string means no problem.
    if (const std::string problem = solver::CheckOptions(options); !problem.empty())
        return usageError(problem);
    std::error_code error;
    // With an error_code this does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "brickloop-generate: cannot make " << folder << ": " << error.message()
                  << "\n";
        return 1;
    }

    // Tells a failed write apart from a search that found too few, since both can leave found
    // short.
    bool written = true;
    const auto found = solver::Generate(options, [&](const solver::Candidate& c) {
        char name[64];
        // Seed 7 and number 12 give candidate-7-012.txt. Three digits are a minimum, and the
        // longest possible name, 46 characters, fits the buffer.
        std::snprintf(name, sizeof name, "candidate-%llu-%03d.txt",
                      static_cast<unsigned long long>(options.seed), c.number);
        const std::filesystem::path path = folder / name;
        // The file is written before its line is printed, so a printed line names a file that was
        // written.
        if (!writeFile(path, c.text)) {
            std::cerr << "brickloop-generate: cannot write " << path.string() << ": "
                      << std::generic_category().message(errno) << "\n";
            return written = false;
        }
        // endl flushes, so a reader of a pipe gets the line at once during a long search.
        std::cout << solver::SolveReportLine(path.string(), c.level, c.result) << std::endl;
        return true;
    });
    // Tested before the count, or a failed write would also be reported as too few candidates with
    // the advice to try more maps.
    if (!written) return 1;
    if (static_cast<int>(found.size()) < options.count) {
        std::cerr << "brickloop-generate: found " << found.size() << " of " << options.count
                  << " candidates in " << options.maxTries << " maps (try more --tries or wider "
                  << "ranges)\n";
        return 1;
    }
    return 0;
}
