// The device without an output: it traces every voice and mixes a recording at the game's pace.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/io/Trace.h"

using namespace engine;

namespace {

constexpr int kRate = 1000;  // small numbers: one sample a millisecond

// Expects one JSON value per line; a malformed line makes parse throw, which fails the calling
// test.
std::vector<nlohmann::json> lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(HeadlessAudioDevice, EveryVoiceGoesToTheTrace) {
    std::ostringstream trace;
    // The trace is attached through a static call, so it must be closed before the local stream
    // goes away.
    Trace::Attach(&trace);
    HeadlessAudioDevice device;
    const int brick = device.AddBuffer({"brick", kRate, std::vector<float>(10, 0.5f)});
    const int music = device.AddBuffer({"music", kRate, std::vector<float>(10, 0.1f)});
    device.Play(brick, 1.0f, 1.2599211f, false);
    const int loop = device.Play(music, 0.0f, 1.0f, true);
    device.Stop(loop);
    Trace::Close();
    const auto e = lines(trace.str());
    // Two starts and one stop; adding the buffers leaves no line.
    ASSERT_EQ(e.size(), 3u) << trace.str();
    EXPECT_EQ(e[0]["event"], "sound");
    EXPECT_EQ(e[0]["cue"], "brick");
    // The trace rounds the pitch to four decimals: 1.2599211 is written as 1.2599.
    EXPECT_DOUBLE_EQ(e[0]["pitch"].get<double>(), 1.2599);
    // A voice that plays once has no "loop" key at all, rather than one set to false.
    EXPECT_FALSE(e[0].contains("loop"));
    EXPECT_EQ(e[1]["cue"], "music");
    EXPECT_EQ(e[1]["loop"], true);
    EXPECT_EQ(e[2]["event"], "soundStop");
    EXPECT_EQ(e[2]["cue"], "music");
}

TEST(HeadlessAudioDevice, AVoiceEndsWithItsClipInGameTime) {
    HeadlessAudioDevice device;
    const int b = device.AddBuffer({"pop", kRate, std::vector<float>(100, 0.5f)});  // 0.1 s
    const int slow = device.Play(b, 1.0f, 1.0f, false);
    const int fast = device.Play(b, 1.0f, 2.0f, false);
    // After 60 ms the slow voice has used 60 of its 100 samples and the fast one would need 120,
    // so only the fast one is over. The second step takes the slow one to 120 as well.
    device.Advance(0.06);
    EXPECT_TRUE(device.Playing(slow));
    EXPECT_FALSE(device.Playing(fast)) << "an octave up plays twice as fast";
    device.Advance(0.06);
    EXPECT_FALSE(device.Playing(slow));
    // A handle that was never given out reads as not playing.
    EXPECT_FALSE(device.Playing(12345));
}

TEST(HeadlessAudioDevice, TheRecordingMixesVoicesWhereTheyStart) {
    HeadlessAudioDevice device;
    device.StartRecording(kRate);
    const int b = device.AddBuffer({"tick", kRate, {0.25f, 0.25f, 0.25f, 0.25f}});
    // Two samples of silence come first, so both voices start at index 2 and add up to 0.25 * 1 +
    // 0.25 * 0.5 = 0.375 for four samples.
    device.Advance(0.002);
    device.Play(b, 1.0f, 1.0f, false);
    device.Play(b, 0.5f, 1.0f, false);
    device.Advance(0.01);
    const std::vector<float> expected = {0, 0, 0.375f, 0.375f, 0.375f, 0.375f, 0, 0, 0, 0, 0, 0};
    // Must stop the test on a mismatch, since the loop indexes the recording by the expected
    // length.
    ASSERT_EQ(device.recorded().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(device.recorded()[i], expected[i]) << i;
}

TEST(HeadlessAudioDevice, PitchResamplesAndLoopsWrapRound) {
    HeadlessAudioDevice device;
    device.StartRecording(kRate);
    const int ramp = device.AddBuffer({"ramp", kRate, {0.0f, 0.2f, 0.4f, 0.6f}});
    device.Play(ramp, 1.0f, 0.5f, false);
    device.Advance(0.009);
    // At half speed the read position moves 0.5 per output sample, with values blended between
    // neighbours. Index 7 reads position 3.5, halfway between the last sample 0.6 and silence,
    // hence 0.3.
    const std::vector<float> halfSpeed = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0};
    ASSERT_EQ(device.recorded().size(), halfSpeed.size());
    for (size_t i = 0; i < halfSpeed.size(); ++i)
        EXPECT_NEAR(device.recorded()[i], halfSpeed[i], 1e-6) << i;

    HeadlessAudioDevice looped;
    looped.StartRecording(kRate);
    const int b = looped.AddBuffer({"loop", kRate, {0.1f, 0.2f, 0.3f}});
    looped.Play(b, 1.0f, 1.0f, true);
    looped.Advance(0.007);
    // Seven samples from a clip of three: it wraps twice and ends on its first sample again.
    const std::vector<float> twice = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (size_t i = 0; i < twice.size(); ++i) EXPECT_FLOAT_EQ(looped.recorded()[i], twice[i]) << i;
}

TEST(HeadlessAudioDevice, AGainChangeGlidesOverTheStepInsteadOfJumping) {
    HeadlessAudioDevice device;
    device.StartRecording(kRate);
    const int b = device.AddBuffer({"hum", kRate, std::vector<float>(100, 1.0f)});
    const int v = device.Play(b, 0.0f, 1.0f, true);
    device.SetGain(v, 1.0f);
    device.Advance(0.004);
    // The step is four samples long, so the gain rises by a quarter on each and reaches its target
    // on the last.
    const std::vector<float> glide = {0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t i = 0; i < glide.size(); ++i) EXPECT_FLOAT_EQ(device.recorded()[i], glide[i]) << i;
}

TEST(HeadlessAudioDevice, ManyShortStepsRecordAsLongAsOneAndPauseIsSilence) {
    HeadlessAudioDevice device;
    device.StartRecording(44100);
    const int b = device.AddBuffer({"hum", 44100, std::vector<float>(44100, 0.5f)});
    device.Play(b, 1.0f, 1.0f, true);
    // Each step is 735 samples, but 1.0 / 60.0 is not exact in binary, so dropping fractions step
    // by step could lose samples.
    for (int i = 0; i < 60; ++i) device.Advance(1.0 / 60.0);
    EXPECT_EQ(device.recorded().size(), 44100u);
    device.SetPaused(true);
    device.Advance(0.5);
    device.SetPaused(false);
    device.Advance(0.5);
    // Paused time is recorded too: 22050 silent samples, then 22050 with sound.
    ASSERT_EQ(device.recorded().size(), 2u * 44100u);
    // Index 44200 falls in the paused half second and index 74100 in the resumed one, which starts
    // at 66150.
    EXPECT_FLOAT_EQ(device.recorded()[44100 + 100], 0.0f) << "paused";
    EXPECT_FLOAT_EQ(device.recorded()[44100 + 30000], 0.5f) << "going on where it was";
}

}  // namespace
