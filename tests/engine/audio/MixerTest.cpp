// The mixer on a device that writes down what it is told: effects follow their bus, the music
// loop fades in and out with its bus, and nothing starts while paused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

// Voices are added at the end and never removed, so a voice number stays its index for the life of
// the device. A stopped loop can still be looked at afterwards, and a restart shows up as a second
// entry.
class NotedDevice final : public AudioDevice {
public:
    struct Voice {
        int buffer;
        float gain, pitch;
        bool loop;
        bool playing = true;
    };
    std::vector<std::string> names;
    std::vector<Voice> voices;
    bool paused = false;

    int AddBuffer(const AudioClip& clip) override {
        names.push_back(clip.name);
        return static_cast<int>(names.size()) - 1;
    }
    int Play(int buffer, float gain, float pitch, bool loop) override {
        voices.push_back({buffer, gain, pitch, loop});
        return static_cast<int>(voices.size()) - 1;
    }
    void SetGain(int voice, float gain) override {
        // A bad voice number, negative ones included, becomes an index past the end, and at()
        // throws, which fails the test.
        voices.at(static_cast<size_t>(voice)).gain = gain;
    }
    void Stop(int voice) override {
        // A negative voice is ignored here, unlike in SetGain; one past the end still throws.
        if (voice >= 0) voices.at(static_cast<size_t>(voice)).playing = false;
    }
    bool Playing(int voice) const override {
        return voice >= 0 && voice < static_cast<int>(voices.size()) &&
               voices[static_cast<size_t>(voice)].playing;
    }
    void SetPaused(bool p) override { paused = p; }

    // Lists stopped voices too, in the order they started, so it tells what was ever played and
    // not what sounds now.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const Voice& v : voices) out.push_back(names[static_cast<size_t>(v.buffer)]);
        return out;
    }
};

class MixerTest : public testing::Test {
protected:
    MixerTest() {
        for (const char* name : {"brick", "bell", "music"})
            mixer.Add({name, 44100, std::vector<float>(100, 0.1f)});
    }
    // Frames of 1/60 s for `seconds`.
    void run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame, so a product just under a
        // whole number loses none: run(0.1) gives 6.5, hence 6 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) mixer.Update(1.0 / 60.0);
    }
    // Declared before the mixer because members are built in this order and the mixer is built on
    // the device.
    NotedDevice device;
    Mixer mixer{device};
};

TEST_F(MixerTest, EffectsPlayOnlyWhileTheirBusIsOn) {
    EXPECT_TRUE(mixer.Play("brick", 1.5f));
    mixer.SetOn(AudioBus::Effects, false);
    EXPECT_FALSE(mixer.Play("bell"));
    mixer.SetOn(AudioBus::Effects, true);
    EXPECT_TRUE(mixer.Play("bell"));
    EXPECT_FALSE(mixer.Play("no such clip"));
    // The refused bell and the unknown name left no voice behind; only the two accepted calls did.
    EXPECT_EQ(device.played(), (std::vector<std::string>{"brick", "bell"}));
    EXPECT_FLOAT_EQ(device.voices[0].pitch, 1.5f);
    EXPECT_FALSE(device.voices[0].loop);
    // The music bus has nothing to do with effects.
    mixer.SetOn(AudioBus::Music, false);
    EXPECT_TRUE(mixer.Play("brick"));
}

TEST_F(MixerTest, EffectsVolumeScalesEveryEffect) {
    mixer.SetVolume(AudioBus::Effects, 0.5f);
    mixer.Play("brick", 1.0f, 0.8f);
    // Bus volume times the call's own gain: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(device.voices[0].gain, 0.4f);
}

TEST_F(MixerTest, TheMusicFadesInWhileOnAndOutWhenSwitchedOff) {
    mixer.SetMusic("music");
    mixer.Update(1.0 / 60.0);
    ASSERT_EQ(device.played(), (std::vector<std::string>{"music"}));
    // A reference into a vector that may move when it grows. It holds until a second voice is
    // added, so the last checks go through device.voices again.
    const NotedDevice::Voice& music = device.voices[0];
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.gain, 0.0f) << "a loop that starts loud clicks";
    run(Mixer::kMusicFadeIn / 2);
    EXPECT_GT(music.gain, 0.3f);
    EXPECT_LT(music.gain, 0.7f);
    run(Mixer::kMusicFadeIn);
    EXPECT_FLOAT_EQ(music.gain, 1.0f);

    mixer.SetOn(AudioBus::Music, false);
    run(Mixer::kMusicFadeOut / 2);
    EXPECT_TRUE(music.playing);
    EXPECT_GT(music.gain, 0.2f);
    EXPECT_LT(music.gain, 0.8f);
    // With the half above, this makes one and a half fade-outs, enough to reach the stop.
    run(Mixer::kMusicFadeOut);
    EXPECT_FALSE(music.playing) << "a faded loop is stopped";

    // Back on: the loop starts again, from silence.
    mixer.SetOn(AudioBus::Music, true);
    run(0.1);
    ASSERT_EQ(device.voices.size(), 2u);
    EXPECT_TRUE(device.voices[1].playing);
    EXPECT_LT(device.voices[1].gain, 0.2f);
}

TEST_F(MixerTest, MusicSwitchedBackOnDuringItsFadeComesBackFromWhereItWas) {
    mixer.SetMusic("music");
    run(2.0);
    mixer.SetOn(AudioBus::Music, false);
    run(Mixer::kMusicFadeOut / 2);
    // A copy of the gain at the turning point, since the voice itself changes in the frames that
    // follow.
    const float low = device.voices[0].gain;
    mixer.SetOn(AudioBus::Music, true);
    run(0.1);
    EXPECT_EQ(device.voices.size(), 1u) << "the same loop goes on";
    EXPECT_GT(device.voices[0].gain, low);
}

TEST_F(MixerTest, MusicVolumeScalesTheLoop) {
    mixer.SetMusic("music");
    mixer.SetVolume(AudioBus::Music, 0.25f);
    run(2.0);
    EXPECT_FLOAT_EQ(device.voices[0].gain, 0.25f);
}

TEST_F(MixerTest, WhilePausedNothingStartsAndTheFadeWaits) {
    mixer.SetMusic("music");
    mixer.Update(1.0 / 60.0);
    mixer.SetPaused(true);
    EXPECT_TRUE(device.paused);
    EXPECT_FALSE(mixer.Play("brick"));
    // These 120 frames would complete the fade if time counted, as the same run after the pause
    // shows by ending at 1.
    run(2.0);
    EXPECT_FLOAT_EQ(device.voices[0].gain, 0.0f);
    mixer.SetPaused(false);
    EXPECT_FALSE(device.paused);
    EXPECT_TRUE(mixer.Play("brick"));
    run(2.0);
    EXPECT_FLOAT_EQ(device.voices[0].gain, 1.0f);
}

TEST_F(MixerTest, MusicOffFromTheStartNeverPlays) {
    mixer.SetOn(AudioBus::Music, false);
    mixer.SetMusic("music");
    run(2.0);
    // A loop on a switched-off bus is not started at gain 0; it gets no voice at all.
    EXPECT_TRUE(device.voices.empty());
}

}  // namespace
