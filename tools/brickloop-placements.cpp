// brickloop-placements: a fingerprint of where everything was, frame by frame, while autoplay
// plays the shipped levels. Every live object's world position and rotation, in hierarchy order,
// after every frame, hashed (FNV-1a over the float bits) per level and over the whole set. A
// change that must not change the game's behaviour must leave these figures as they were.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace {

// Plays the levels one after another through app::PlayHeadless, whose callback passes the scene to
// addPlacements, which feeds a hash that starts afresh for the level. The finished level hash is
// then added to the hash of the whole set, so that last figure depends on which levels were played
// and in what order. A level that cannot be played is reported and left out of it, and the exit
// status becomes 1.
constexpr const char* kUsage =
    "usage: brickloop-placements [--seed S] [LEVEL...]\n"
    "Autoplays the levels (default: every level of Levels.json, as `brickloop --headless\n"
    "--autoplay --level N` plays it) and prints the hash of every object's world position and\n"
    "rotation after every frame: one line per level, then the hash of the whole set.\n";

// The byte is mixed in before the multiplication, which makes the result depend on the order of
// the bytes as well as their values. The product wraps at 64 bits, which is well defined for
// unsigned numbers.
struct Fnv1a {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the exact bits, without rounding, so a difference in the last bit of a float shows,
    // and 0.0 and -0.0 count as different. memcpy reads the bits without breaking the aliasing
    // rules.
    void add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(&bits, sizeof bits);
    }
    // Takes the bytes as they lie in memory, so the figure depends on the machine's byte order.
    void add(std::uint64_t v) { add(&v, sizeof v); }
};

void addPlacements(const engine::Scene& scene, Fnv1a& hash) {
    for (const engine::GameObject* root : scene.roots()) {
        root->visit(true, [&](const engine::GameObject& go) {
            const engine::Vector3 p = go.transform().position();
            const engine::Quaternion q = go.transform().rotation();
            // The order of the seven numbers is part of the fingerprint; changing it changes the
            // printed hashes though nothing moved.
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.add(f);
            return true;
        });
    }
}

// Reads the number of entries from the level list, so the default set follows that file. main
// catches the ContentError that unusable content raises.
size_t levelCount() {
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    return list.at("AllLevels").size();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (!a.empty() && a[0] != '-') {
            // The name is not checked here; one that cannot be played shows up later as an error
            // for that level.
            levels.push_back(a);
        } else {
            std::fprintf(stderr, "brickloop-placements: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    try {
        // Levels are numbered from 1 and passed as text, the same form as names from the command
        // line.
        if (levels.empty())
            for (size_t n = 1; n <= levelCount(); ++n) levels.push_back(std::to_string(n));
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "brickloop-placements: %s\n", e.what());
        return 1;
    }

    engine::Log::SetConsoleEnabled(false);
    Fnv1a all;
    int failed = 0;
    for (const std::string& level : levels) {
        // Built anew in the loop with the same seed, so no setting carries over and a level can be
        // compared with a run of that level alone.
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.level = level;
        options.seed = seed;
        Fnv1a hash;
        std::string error;
        int exitCode = 0;
        const auto summary = app::PlayHeadless(
            options, error, exitCode, [&](const engine::Scene& s) { addPlacements(s, hash); });
        // The run goes on after a failure, so one bad level does not hide the figures of the
        // others.
        if (!summary) {
            std::fprintf(stderr, "brickloop-placements: level %s: %s\n", level.c_str(),
                         error.c_str());
            ++failed;
            continue;
        }
        // Adds the finished 64-bit hash, not the frames again: with two levels, all is the hash of
        // 16 bytes.
        all.add(hash.value);
        std::printf("level %s: %016llx (%lld frames, %s)\n", level.c_str(),
                    static_cast<unsigned long long>(hash.value),
                    summary->at("frames").get<long long>(),
                    summary->at("outcome").get<std::string>().c_str());
    }
    std::printf("all: %016llx\n", static_cast<unsigned long long>(all.value));
    return failed ? 1 : 0;
}
