// --record-audio: a headless run mixes its sound into a WAV file as it would have played, for a
// person to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "support/TempDir.h"

namespace {

struct Wav {
    int rate = 0;
    std::vector<float> samples;
};

// The 16-bit mono PCM file the recording is.
Wav readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(36, 4, "data") != 0) return w;
    auto u32 = [&](size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
        return v;
    };
    w.rate = static_cast<int>(u32(24));
    for (size_t at = 44; at + 1 < b.size(); at += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                                 static_cast<unsigned char>(b[at + 1]) << 8);
        w.samples.push_back(v / 32767.0f);
    }
    return w;
}

double rmsDb(const Wav& w, double from, double to) {
    const auto a = static_cast<size_t>(std::max(0.0, from) * w.rate);
    const auto b = std::min(w.samples.size(), static_cast<size_t>(to * w.rate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += double(w.samples[i]) * w.samples[i];
    return b > a ? 10.0 * std::log10(std::max(1e-12, sum / static_cast<double>(b - a))) : -120.0;
}

TEST(RecordAudio, AWonLevelIsRecordedAsItWouldSoundUnclippedAndRungOut) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("loop.txt")) << "title loop\nbricks 20\nmap\n"
                                           "~~~~~#~\n#......\n.......\n.......\n.S....#\n.......\n";
    std::string error;
    const auto options = app::Options::Parse(
        {"--headless", "--level", dir.file("loop.txt"), "--swipes", "E N W S", "--data-dir",
         dir.path(), "--trace", dir.file("trace.jsonl"), "--record-audio", dir.file("loop.wav")},
        error);
    ASSERT_TRUE(options) << error;
    int exitCode = 0;
    const auto summary = app::PlayHeadless(*options, error, exitCode);
    ASSERT_TRUE(summary) << error;
    EXPECT_EQ((*summary)["outcome"], "won");

    const Wav w = readWav(dir.file("loop.wav"));
    ASSERT_EQ(w.rate, 44100);
    // The run, and two seconds for the last sounds to ring out.
    const double seconds = (*summary)["frames"].get<double>() / 60.0 + 2.0;
    EXPECT_NEAR(static_cast<double>(w.samples.size()) / w.rate, seconds, 0.02);
    float peak = 0.0f;
    for (float s : w.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.99f) << "the mix clips";
    EXPECT_GT(peak, 0.1f);

    // Each cue is heard where the trace has it: louder in the 0.1 s after it than the music is.
    std::ifstream trace(dir.file("trace.jsonl"));
    int cues = 0;
    for (std::string line; std::getline(trace, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] != "sound" || e["cue"] == "music") continue;
        const double at = e["time"].get<double>() - 1.0 / 60.0;  // the frame's start
        const double quiet = rmsDb(w, 0.3, 0.6);  // the music alone, before the first tap
        EXPECT_GT(rmsDb(w, at, at + 0.1), quiet + 3.0) << line;
        ++cues;
    }
    EXPECT_GE(cues, 15);
    // The music came in softly and everything fell silent at the end.
    EXPECT_LT(rmsDb(w, 0.0, 0.05), -50.0);
    EXPECT_LT(rmsDb(w, seconds - 0.05, seconds), -60.0);
}

TEST(RecordAudio, ARecordingThatCannotBeWrittenFailsTheRun) {
    testing_support::TempDir dir;
    app::Options options;
    options.headless = true;
    options.frames = 30;
    options.dataDir = dir.path();
    options.recordAudio = "/dev/full";
    std::string error;
    int exitCode = 0;
    EXPECT_FALSE(app::PlayHeadless(options, error, exitCode));
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(error, "cannot write the recording \"/dev/full\": No space left on device");
}

TEST(RecordAudio, NeedsAHeadlessRun) {
    std::string error;
    EXPECT_FALSE(app::Options::Parse({"--record-audio", "a.wav"}, error));
    EXPECT_EQ(error, "--record-audio needs --headless");
    EXPECT_FALSE(app::Options::Parse({"--headless", "--record-audio"}, error));
    EXPECT_EQ(error, "--record-audio needs a value");
}

}  // namespace
