// The game's sound over whole levels: the cues a won level plays, in order, and the player's
// switches for music, effects and vibration, read from the record and toggled during play.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/input/Haptics.h"
#include "engine/io/Trace.h"
#include "game/core/Encryptor.h"
#include "game/core/PlayerProgress.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "scenarios/LevelPlay.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A loop with room for an undo: east, back west (the undo), then round the loop and closed.
constexpr const char* kLoop =
    "title loop\nbricks 20\nmap\n~~~~~#~\n#......\n.......\n.......\n.S....#\n.......\n";
constexpr const char* kLoopSwipes = "E W E N W S";

std::vector<json> traceOf(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// What was heard, in order: "cue@pitch" (two decimals) for each sound, "~ms" for each pulse.
std::vector<std::string> heard(const std::vector<json>& trace) {
    std::vector<std::string> out;
    for (const json& e : trace) {
        if (e["event"] == "sound") {
            char text[64];
            std::snprintf(text, sizeof text, "%s@%.2f", e["cue"].get<std::string>().c_str(),
                          e["pitch"].get<double>());
            out.push_back(text);
        } else if (e["event"] == "haptic") {
            out.push_back("~" + std::to_string(e["ms"].get<int>()));
        } else if (e["event"] == "soundStop") {
            out.push_back("stop " + e["cue"].get<std::string>());
        }
    }
    return out;
}

struct LoopRun {
    testing_support::TempDir dir;
    std::vector<json> trace;
    json summary;
};

// Plays the loop headless, with the record `progress` in the data folder when given.
void play(LoopRun& run, const game::PlayerProgress* progress = nullptr) {
    std::ofstream(run.dir.file("loop.txt")) << kLoop;
    if (progress)
        std::ofstream(run.dir.file("qzpp"))
            << game::Encryptor::EncryptBase64(progress->ToJson().dump());
    app::Options options;
    options.headless = true;
    options.level = run.dir.file("loop.txt");
    options.swipes = kLoopSwipes;
    options.dataDir = run.dir.path();
    options.trace = run.dir.file("trace.jsonl");
    std::string error;
    int exitCode = 0;
    const auto summary = app::PlayHeadless(options, error, exitCode);
    ASSERT_TRUE(summary) << error;
    run.summary = *summary;
    run.trace = traceOf(options.trace);
}

TEST(SoundScenario, AWonLevelPlaysItsCuesInOrder) {
    LoopRun run;
    play(run);
    ASSERT_EQ(run.summary["outcome"], "won");
    std::vector<std::string> got = heard(run.trace);
    // The balls' pops, one line for them all: how many, and whether they rose.
    std::vector<std::string> collapsed;
    double lastPop = 0.0;
    bool rising = true;
    int pops = 0;
    for (const std::string& h : got) {
        if (h.rfind("pop@", 0) == 0) {
            const double pitch = std::stod(h.substr(4));
            rising = rising && pitch >= lastPop;
            lastPop = pitch;
            if (pops++ == 0) collapsed.push_back("pops");
            continue;
        }
        collapsed.push_back(h);
    }
    const std::vector<std::string> expected = {
        "music@1.00",  // the loop, from the menu on
        "click@1.00",  // the tap that starts the level
        "slide@1.00", "brick@1.00", "brick@1.12", "brick@1.26", "brick@1.50",  // E, 4 cells
        "slide@0.85", "pick@1.50",  "pick@1.26",  "pick@1.12",  "pick@1.00",   // W: the undo
        "slide@1.00", "brick@1.00", "brick@1.12", "brick@1.26", "brick@1.50",  // E again
        "slide@1.00", "brick@1.00", "brick@1.12", "brick@1.26",                // N, 3 cells
        "slide@1.00", "brick@1.00", "brick@1.12", "brick@1.26", "brick@1.50",  // W, 4 cells
        "slide@1.00", "brick@1.00", "brick@1.12", "~12",                       // S closes the loop
        "bell@1.00",  "~25",  // the wall turns solid
        "pops",               // the balls pour in
        "win@1.00",           // the area is full
    };
    EXPECT_EQ(collapsed, expected) << testing::PrintToString(got);
    EXPECT_GE(pops, 10);
    EXPECT_TRUE(rising) << "the pops rise as the area fills";
    // Every cue comes in the frame of what it sounds: the bell with the closed wall.
    int wallFrame = -1, bellFrame = -2;
    for (const json& e : run.trace) {
        if (e["event"] == "wallClosed") wallFrame = e["frame"];
        if (e["event"] == "sound" && e["cue"] == "bell") bellFrame = e["frame"];
    }
    EXPECT_EQ(bellFrame, wallFrame);
}

// The record's switches, as the player left them: each holds from the first frame.
TEST(SoundScenario, TheRecordsSwitchesHoldFromTheStart) {
    struct Case {
        const char* what;
        bool music, sfx, haptic;
    };
    for (const Case c : {Case{"no music", false, true, true}, Case{"no effects", true, false, true},
                         Case{"no vibration", true, true, false}}) {
        SCOPED_TRACE(c.what);
        game::PlayerProgress progress;
        progress.musicOn = c.music;
        progress.sfxOn = c.sfx;
        progress.hapticOn = c.haptic;
        LoopRun run;
        play(run, &progress);
        ASSERT_EQ(run.summary["outcome"], "won");
        int music = 0, effects = 0, pulses = 0;
        for (const std::string& h : heard(run.trace)) {
            if (h.rfind("music@", 0) == 0)
                ++music;
            else if (h[0] == '~')
                ++pulses;
            else
                ++effects;
        }
        EXPECT_EQ(music > 0, c.music);
        EXPECT_EQ(effects > 0, c.sfx);
        EXPECT_EQ(pulses > 0, c.haptic);
    }
}

// The settings screen's switches take effect at once, in the middle of a level.
TEST(SoundScenario, SwitchesToggledDuringPlayTakeEffectAtOnce) {
    testing_support::LevelPlay play(
        "title t\nbricks 20\nmap\n"
        "#######\n"
        "#.....#\n"
        "#.S...#\n"
        "#.....#\n"
        "#######\n");
    std::ostringstream trace;
    engine::Trace::Attach(&trace);
    game::GameSounds sounds(std::make_unique<engine::HeadlessAudioDevice>(),
                            std::make_unique<engine::HeadlessHaptics>());
    constexpr double kFrame = testing_support::LevelPlay::kFrame;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            play.Frame();
            sounds.Update(play.scene, kFrame);
        }
    };
    auto swipe = [&](char d) {
        ASSERT_TRUE(play.Swipe(d));
        sounds.Update(play.scene, 2 * kFrame);
        frames(60);
    };
    auto heardSoFar = [&] {
        std::vector<json> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return heard(lines);
    };
    auto heardSince = [&](size_t mark) {
        const auto all = heardSoFar();
        return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
    };
    play.Start();
    sounds.Update(play.scene, kFrame);
    frames(60);
    game::PlayerProgress& record = play.manager().Progress;
    EXPECT_EQ(sounds.mixer().musicLevel(), 1.0);

    // Effects off: the slide is silent, the music plays on.
    size_t mark = heardSoFar().size();
    game::SoundSettings::SetSfxOn(record, false);
    EXPECT_FALSE(record.sfxOn);
    swipe('E');
    EXPECT_EQ(heardSince(mark), std::vector<std::string>{});
    EXPECT_EQ(sounds.mixer().musicLevel(), 1.0);

    // Back on: the undo is heard again.
    mark = heardSoFar().size();
    game::SoundSettings::SetSfxOn(record, true);
    swipe('W');
    const auto undo = heardSince(mark);
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo.front(), "slide@0.85");

    // Music off: it fades out and stops within its fade; on again, it comes back.
    mark = heardSoFar().size();
    game::SoundSettings::SetMusicOn(record, false);
    frames(static_cast<int>(engine::Mixer::kMusicFadeOut * 60) + 2);
    EXPECT_EQ(heardSince(mark), std::vector<std::string>{"stop music"});
    EXPECT_EQ(sounds.mixer().musicLevel(), 0.0);
    game::SoundSettings::SetMusicOn(record, true);
    frames(2);
    EXPECT_EQ(heardSince(mark), (std::vector<std::string>{"stop music", "music@1.00"}));
    EXPECT_GT(sounds.mixer().musicLevel(), 0.0);
    engine::Trace::Close();
}

// A swipe that does nothing, into a rock on the next cell or an undo with nothing to undo, is one
// "bump" in the trace, which the figure's bump and the sound both answer: one bump cue, no swish.
TEST(SoundScenario, ASwipeThatDoesNothingBumpsOnceAndDoesNotSwish) {
    testing_support::LevelPlay play(
        "title t\nbricks 10\nmap\n"
        "~~~~~~\n"
        "~.#..~\n"
        "~.SW.~\n"
        "~....~\n"
        "~~~~~~\n");
    std::ostringstream trace;
    engine::Trace::Attach(&trace);
    game::GameSounds sounds(std::make_unique<engine::HeadlessAudioDevice>(),
                            std::make_unique<engine::HeadlessHaptics>());
    play.Start();
    for (const char swipe : {'N', 'E'}) {
        ASSERT_TRUE(play.Swipe(swipe));
        for (int i = 0; i < 30; ++i) {
            play.Frame();
            sounds.Update(play.scene, testing_support::LevelPlay::kFrame);
        }
    }
    engine::Trace::Close();
    std::vector<json> lines;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    int bumps = 0;
    std::vector<std::string> effects;
    for (const json& e : lines)
        if (e["event"] == "bump") ++bumps;
    for (const std::string& h : heard(lines))
        if (h.rfind("music@", 0) != 0) effects.push_back(h);
    EXPECT_EQ(bumps, 2);
    EXPECT_EQ(play.move().bumps(), 2);
    // The tap that starts the level, then the two bumps.
    EXPECT_EQ(effects, (std::vector<std::string>{"click@1.00", "bump@1.00", "bump@1.00"}));
}

}  // namespace
