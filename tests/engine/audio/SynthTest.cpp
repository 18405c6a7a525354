// The synth's building blocks do what their parameters say: pitch, ring, glide, filter, fades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// Upward zero crossings per second over [from, to) seconds: the frequency of a clean tone.
double frequency(const std::vector<float>& x, double from, double to) {
    int crossings = 0;
    const auto a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    for (size_t i = a + 1; i < b; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++crossings;
    return crossings / (to - from);
}

double peakOver(const std::vector<float>& x, double from, double to) {
    std::vector<float> part(x.begin() + static_cast<long>(from * kRate),
                            x.begin() + static_cast<long>(to * kRate));
    return Synth::Peak(part);
}

TEST(Synth, AToneRingsAtItsFrequencyAndFallsToOneEthEveryDecay) {
    Synth s(kRate);
    auto x = s.Silence(1.0);
    s.Add(x, 0.0,
          Synth::Tone{
              .frequency = 440.0, .amplitude = 0.8, .attack = 0.005, .decay = 0.2, .length = 1.0});
    EXPECT_NEAR(frequency(x, 0.1, 0.9), 440.0, 2.0);
    EXPECT_NEAR(peakOver(x, 0.0, 0.02), 0.8, 0.02);
    // 0.2 s later it is 1/e as loud.
    EXPECT_NEAR(peakOver(x, 0.205, 0.215) / peakOver(x, 0.005, 0.015), std::exp(-1.0), 0.02);
    EXPECT_EQ(x.front(), 0.0f) << "it rises from silence";
}

TEST(Synth, AToneStartsWhereItIsAddedAndEndsWithAFadeAtItsLength) {
    Synth s(kRate);
    auto x = s.Silence(0.5);
    s.Add(x, 0.1, Synth::Tone{.frequency = 1000.0, .attack = 0.001, .decay = 10.0, .length = 0.2});
    EXPECT_EQ(peakOver(x, 0.0, 0.0999), 0.0);
    EXPECT_GT(peakOver(x, 0.2, 0.25), 0.9);
    EXPECT_LT(std::fabs(x[static_cast<size_t>(0.3 * kRate) - 1]), 0.01) << "no cut at full level";
    EXPECT_EQ(peakOver(x, 0.301, 0.5), 0.0);
}

TEST(Synth, AGlideMovesThePitchToItsTarget) {
    Synth s(kRate);
    auto x = s.Silence(0.5);
    s.Add(
        x, 0.0,
        Synth::Tone{
            .frequency = 200.0, .decay = 10.0, .length = 0.5, .glideTo = 800.0, .glideTime = 0.02});
    EXPECT_NEAR(frequency(x, 0.2, 0.45), 800.0, 8.0);
    EXPECT_LT(frequency(x, 0.0, 0.01), 500.0);
}

TEST(Synth, WrappedNotesRingOnOverTheSeamOfALoop) {
    Synth s(kRate);
    auto x = s.Silence(1.0);
    s.Add(x, 0.9, Synth::Tone{.frequency = 500.0, .attack = 0.001, .decay = 10.0, .length = 0.3},
          true);
    EXPECT_GT(peakOver(x, 0.0, 0.1), 0.9) << "the end of the note comes in at the start";
    EXPECT_EQ(peakOver(x, 0.25, 0.85), 0.0);
    auto sound = s.Silence(0.2);
    s.Add(sound, 0.0, Synth::Tone{.frequency = 500.0, .decay = 10.0, .length = 0.2});
    auto y = s.Silence(1.0);
    s.Add(y, 0.9, sound, 0.5, true);
    // What runs past the end, 0.1 s of it, comes in at the start.
    for (size_t k : {size_t{0}, size_t{1000}, size_t{4409}})
        EXPECT_FLOAT_EQ(y[k], 0.5f * sound[kRate / 10 + k]) << k;
}

// White noise through each filter: the low pass keeps the lows, the high pass the highs.
TEST(Synth, NoiseFiltersKeepTheirBand) {
    struct Case {
        Synth::Noise::Filter filter;
        bool lowsLouder;
    };
    for (const Case c :
         {Case{Synth::Noise::Filter::LowPass, true}, Case{Synth::Noise::Filter::HighPass, false}}) {
        Synth s(kRate, 7);
        auto x = s.Silence(0.5);
        s.Add(x, 0.0,
              Synth::Noise{.filter = c.filter,
                           .from = 1000.0,
                           .to = 1000.0,
                           .attack = 0.01,
                           .hold = 0.5,
                           .length = 0.5});
        // Energy of the first difference (the highs) against the energy of the signal.
        double all = 0.0, highs = 0.0;
        for (size_t i = 1; i < x.size(); ++i) {
            all += double(x[i]) * x[i];
            highs += double(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        }
        EXPECT_EQ(highs / all < 0.5, c.lowsLouder) << highs / all;
    }
    // The same seed makes the same noise.
    Synth a(kRate, 3), b(kRate, 3);
    auto x = a.Silence(0.1), y = b.Silence(0.1);
    a.Add(x, 0.0, Synth::Noise{.length = 0.1});
    b.Add(y, 0.0, Synth::Noise{.length = 0.1});
    EXPECT_EQ(x, y);
}

TEST(Synth, FadesAndLevels) {
    Synth s(kRate);
    std::vector<float> x(kRate, 0.5f);
    s.FadeIn(x, 0.01);
    s.FadeOut(x, 0.01);
    EXPECT_EQ(x.front(), 0.0f);
    EXPECT_LT(std::fabs(x.back()), 1e-4f);
    EXPECT_FLOAT_EQ(x[kRate / 2], 0.5f);
    EXPECT_NEAR(s.LoudestRms(x, 0.05), 0.5, 1e-6);
    Synth::Scale(x, 2.0);
    EXPECT_FLOAT_EQ(Synth::Peak(x), 1.0f);
    std::vector<float> r = {1, 2, 3};
    Synth::Reverse(r);
    EXPECT_EQ(r, (std::vector<float>{3, 2, 1}));
}

TEST(Synth, SofteningALoopKeepsItsSeamSmooth) {
    Synth s(kRate);
    // A loop whose end leads into its start at the same level: a square of 0.5 throughout.
    std::vector<float> x(kRate, 0.5f);
    s.Soften(x, 2000.0, true);
    EXPECT_NEAR(x.front(), 0.5f, 1e-4) << "a filter starting from silence would dip at the seam";
    std::vector<float> y(kRate, 0.5f);
    s.Soften(y, 2000.0);
    EXPECT_LT(y.front(), 0.5f);
}

}  // namespace
