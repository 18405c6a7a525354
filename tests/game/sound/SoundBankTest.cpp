// The sounds made in code are fit to ship: each as long as it should be, within full scale,
// starting and ending without a click, audible, and at its level against the others.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/audio/Synth.h"
#include "game/sound/SoundBank.h"
#include "game/sound/SoundNames.h"

using engine::AudioClip;
using engine::Synth;
using game::SoundBank;
using game::SoundNames;

namespace {

double db(double level) {
    return 20.0 * std::log10(level);
}

// The level a listener hears: the RMS of the loudest 50 ms.
double loudness(const AudioClip& c) {
    return db(Synth(c.sampleRate).LoudestRms(c.samples, 0.05));
}

const std::vector<AudioClip>& bank() {
    static const std::vector<AudioClip> clips = SoundBank::Make();
    return clips;
}

const AudioClip& clip(const std::string& name) {
    for (const AudioClip& c : bank())
        if (c.name == name) return c;
    throw std::runtime_error("no clip " + name);
}

TEST(SoundBank, EverySoundIsThereOnce) {
    std::multiset<std::string> names;
    std::vector<std::string> made;
    for (const AudioClip& c : bank()) {
        names.insert(c.name);
        made.push_back(c.name);
    }
    const std::multiset<std::string> expected = {
        SoundNames::SLIDE, SoundNames::BRICK, SoundNames::PICK, SoundNames::BELL,
        SoundNames::POP,   SoundNames::WIN,   SoundNames::LOSS, SoundNames::BUMP,
        SoundNames::CLICK, SoundNames::MUSIC};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(SoundBank::Names(), made);
}

// The effects, with the range their length must lie in (s) and the range of their level (dB of
// full scale, loudest 50 ms): the events that carry the game are the loudest, what comes often
// sits lower.
TEST(SoundBank, EffectsFitTheirLengthAndLevelStartAndEndInSilenceAndNeverClip) {
    struct Case {
        const char* name;
        double shortest, longest;
        double quietest, loudest;
    };
    const Case cases[] = {
        {SoundNames::CLICK, 0.02, 0.1, -28, -22}, {SoundNames::BRICK, 0.1, 0.3, -22, -16},
        {SoundNames::PICK, 0.1, 0.3, -24, -18},   {SoundNames::SLIDE, 0.25, 0.6, -28, -22},
        {SoundNames::POP, 0.08, 0.3, -27, -21},   {SoundNames::BUMP, 0.1, 0.4, -24, -18},
        {SoundNames::BELL, 1.0, 3.0, -23, -17},   {SoundNames::WIN, 1.0, 2.5, -20, -14},
        {SoundNames::LOSS, 0.6, 1.5, -21, -15},
    };
    for (const Case& c : cases) {
        const AudioClip& x = clip(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(x.sampleRate, SoundBank::kSampleRate);
        EXPECT_GE(x.seconds(), c.shortest);
        EXPECT_LE(x.seconds(), c.longest);
        const double peak = Synth::Peak(x.samples);
        // Headroom for a few sounds at once.
        EXPECT_LE(peak, 0.71);
        const double level = loudness(x);
        EXPECT_GE(level, c.quietest);
        EXPECT_LE(level, c.loudest);
        // No click: silence at both ends, and the sound takes a quarter of a millisecond at
        // least to rise from it and to fall back to it.
        EXPECT_LT(std::fabs(x.samples.front()), 1e-4);
        EXPECT_LT(std::fabs(x.samples.back()), 1e-4);
        const auto ramp = static_cast<size_t>(0.00025 * x.sampleRate);
        for (size_t i = 0; i < ramp; ++i) {
            const double bound = peak * static_cast<double>(i + 1) / static_cast<double>(ramp);
            EXPECT_LE(std::fabs(x.samples[i]), bound) << "sample " << i << " from the start";
            EXPECT_LE(std::fabs(x.samples[x.samples.size() - 1 - i]), bound)
                << "sample " << i << " from the end";
        }
    }
}

TEST(SoundBank, TheMusicIsASeamlessLoopOfFourBarsWellBelowTheEffects) {
    const AudioClip& m = clip(SoundNames::MUSIC);
    EXPECT_NEAR(m.seconds(), SoundBank::kMusicSeconds, 1e-9);
    EXPECT_LE(Synth::Peak(m.samples), 0.35);
    // Around the seam the loop moves no more than it does anywhere inside it.
    double largest = 0.0;
    for (size_t i = 1; i < m.samples.size(); ++i)
        largest = std::max(largest, std::fabs(double(m.samples[i]) - m.samples[i - 1]));
    EXPECT_LE(std::fabs(double(m.samples.front()) - m.samples.back()), largest);
    // Not silent anywhere for long: every bar has its notes.
    for (int bar = 0; bar < 4; ++bar) {
        const auto from = m.samples.begin() + static_cast<long>(bar * m.samples.size() / 4);
        const std::vector<float> part(from, from + static_cast<long>(m.samples.size() / 4));
        EXPECT_GT(db(Synth(m.sampleRate).LoudestRms(part, 0.05)), -40.0) << "bar " << bar + 1;
    }
    const double music = loudness(m);
    for (const AudioClip& c : bank()) {
        if (c.name == SoundNames::MUSIC) continue;
        EXPECT_GT(loudness(c), music + 2.0) << c.name;
    }
}

}  // namespace
