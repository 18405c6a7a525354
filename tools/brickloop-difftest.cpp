// brickloop-difftest: random swipe sequences played through the whole game without a window,
// each checked against the solver's grid model.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "difftest/DiffCase.h"
#include "difftest/Differential.h"
#include "engine/core/Errors.h"
#include "engine/io/Log.h"
#include "solver/Swipe.h"

namespace {

// The command line picks one of two modes: checkOne for a given level and swipes, or playMany for
// cases made from consecutive seeds. Both hand a DiffCase to difftest::Check, which gives back a
// Disagreement or nothing, and both turn that into the exit status. playMany also shrinks a
// disagreement before printing it and, with --save, writes it in a form that checkOne can replay.
// A ContentError from either mode ends the program with status 1.
constexpr const char* kUsage =
    "usage: brickloop-difftest [options]\n"
    "Plays random swipe sequences through the whole game without a window and checks that the\n"
    "game comes to what the solver's grid model predicts: won with as many balls, lost, or still\n"
    "playing with as many bricks, on the same cell, with the same wall. A disagreement is shrunk\n"
    "to the shortest sequence (and smallest map) that still disagrees and printed.\n"
    "  --seed S          the first case's seed (default 1); case k plays seed S + k\n"
    "  --count N         play N cases (default 100)\n"
    "  --seconds T       play cases until T seconds have passed (instead of a count)\n"
    "  --save DIR        write each disagreement into DIR (its level file and its swipes)\n"
    "  --level FILE --swipes \"E n W\"\n"
    "                    check one case: a level file and its swipes (lower case: once the\n"
    "                    tower has settled)\n"
    "  --help            this text\n"
    "Exit status: 0 when every case agrees, 1 on a disagreement, 2 on a usage error.\n";

// Hands back the exit status, so that a caller can report and leave in one statement.
int usageError(const std::string& what) {
    std::cerr << "brickloop-difftest: " << what << "\n" << kUsage;
    return 2;
}

// Digits alone are accepted, so signs, spaces and fractions give nullopt. Nineteen digits stay
// below 2^64 (about 1.8e19), so stoull cannot overflow; longer text is refused even where its
// value would fit.
std::optional<std::uint64_t> number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 19)
        return std::nullopt;
    return std::stoull(text);
}

void save(const std::string& folder, std::uint64_t seed, const difftest::Disagreement& d) {
    std::filesystem::create_directories(folder);
    // The case's seed names the files, so the cases of one run do not overwrite one another.
    const std::string base = folder + "/case-" + std::to_string(seed);
    // Both streams are temporaries that close at the end of their statement, so the files are
    // closed before the replay command is printed.
    std::ofstream(base + ".txt") << d.c.level;
    std::ofstream(base + ".swipes") << d.c.swipesText() << "\n";
    std::cerr << "brickloop-difftest: saved as " << base << ".txt; replay it with\n"
              << "  brickloop-difftest --level " << base << ".txt --swipes \"" << d.c.swipesText()
              << "\"\n";
}

struct Args {
    std::uint64_t seed = 1, count = 100;
    // When set, this takes the place of count.
    std::optional<double> seconds;
    std::string saveFolder, levelFile;
    // Having a value selects checkOne; main looks at this and not at levelFile.
    std::optional<std::string> swipes;
};

// The command line; an exit status when the program ends here (help, or a usage error).
std::optional<int> parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Checked before the option's name is known, so an unknown option at the very end is
        // reported as lacking a value if it starts with dashes.
        if (i + 1 >= argc)
            return usageError(a + (a.rfind("--", 0) == 0 ? " needs a value" : ": unknown option"));
        const std::string value = argv[++i];
        if (a == "--seed" || a == "--count") {
            const auto n = number(value);
            if (!n) return usageError(a + " takes a whole number, not \"" + value + "\"");
            (a == "--seed" ? args.seed : args.count) = *n;
        } else if (a == "--seconds") {
            const auto n = number(value);
            if (!n || *n == 0) return usageError("--seconds takes a positive whole number");
            args.seconds = static_cast<double>(*n);
        } else if (a == "--save") {
            args.saveFolder = value;
        } else if (a == "--level") {
            args.levelFile = value;
        } else if (a == "--swipes") {
            // Only tests the text. The original goes into args, and checkOne takes the separators
            // out later.
            if (!solver::SwipesFromText(value)) return usageError("--swipes takes N, E, W and S");
            args.swipes = value;
        } else {
            return usageError("unknown option " + a);
        }
    }
    // True when just one of the two was given; neither or both is fine.
    if (args.levelFile.empty() != !args.swipes)
        return usageError("--level and --swipes go together");
    return std::nullopt;
}

// One level file and its swipes.
int checkOne(const Args& args) {
    std::ifstream in(args.levelFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed, which is noticed here after the
    // copy. main catches the exception and prints it.
    if (!in) throw engine::ContentError(args.levelFile + ": cannot be read");
    difftest::DiffCase c{text.str(), {}};
    // Drops spaces and commas but keeps the case of the letters, which carries meaning: "E n, W"
    // becomes "EnW".
    for (char s : *args.swipes)
        if (s != ' ' && s != ',') c.swipes += s;
    if (auto d = difftest::Check(c)) {
        std::cout << "brickloop-difftest: the game and the grid model disagree\n" << d->Report();
        return 1;
    }
    std::cout << "brickloop-difftest: the game and the grid model agree\n";
    return 0;
}

// Random cases, for a count or a time.
int playMany(const Args& args) {
    const std::vector<std::string> shipped = difftest::DiffCase::ShippedLevels();
    // The steady clock does not jump when the system time is set, so --seconds measures real
    // elapsed time.
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    // outcomes is indexed by the value of solver::Outcome, so those values have to stay below 3.
    std::uint64_t played = 0, disagreements = 0, outcomes[3] = {};
    // The limit is tested between cases, so a case that has begun is finished even when the time
    // runs out.
    for (; args.seconds ? elapsed() < *args.seconds : played < args.count; ++played) {
        // Consecutive seeds let a single case be played again: case seed 7 alone is --seed 7
        // --count 1.
        const std::uint64_t caseSeed = args.seed + played;
        const difftest::DiffCase c = difftest::DiffCase::Random(caseSeed, shipped);
        solver::Outcome predicted = solver::Outcome::Playing;
        auto d = difftest::Check(c, &predicted);
        // Counted before the check for agreement, so the three totals add up to the cases played.
        ++outcomes[static_cast<int>(predicted)];
        if (!d) continue;
        ++disagreements;
        // Taken from the unshrunk case, to show in the report how much shorter the sequence
        // became.
        const size_t before = d->c.swipes.size();
        const difftest::Disagreement small = difftest::Shrink(*d);
        std::cout << "brickloop-difftest: case seed " << caseSeed
                  << ": the game and the grid model disagree (shrunk from " << before
                  << " swipes)\n"
                  << small.Report() << std::flush;
        if (!args.saveFolder.empty()) save(args.saveFolder, caseSeed, small);
    }
    // %llu needs unsigned long long, which std::uint64_t is not on some platforms.
    auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    // The last seed is the first plus played - 1: seed 1 and 100 cases end at 100. With no case
    // played, the first seed is shown twice.
    std::printf(
        "brickloop-difftest: %llu sequences (seeds %llu to %llu; the model says %llu won, %llu "
        "lost, %llu still playing), %llu disagreeing, %.0f s\n",
        n(played), n(args.seed), n(args.seed + played - (played ? 1 : 0)),
        n(outcomes[static_cast<int>(solver::Outcome::Won)]),
        n(outcomes[static_cast<int>(solver::Outcome::Lost)]),
        n(outcomes[static_cast<int>(solver::Outcome::Playing)]), n(disagreements), elapsed());
    return disagreements ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The game's own log lines would bury the report; its warnings and errors still show.
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    Args args;
    if (const std::optional<int> exit = parse(argc, argv, args)) return *exit;
    try {
        return args.swipes ? checkOne(args) : playMany(args);
    } catch (const engine::ContentError& e) {
        std::cerr << "brickloop-difftest: " << e.what() << "\n";
        return 1;
    }
}
