#include "game/sound/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/Synth.h"
#include "game/sound/SoundNames.h"

namespace game {

namespace {

using engine::AudioClip;
using engine::Synth;
using Tone = Synth::Tone;
using Noise = Synth::Noise;
using Filter = Synth::Noise::Filter;

// Notes by their frequency in Hz (equal temperament, A4 = 440).
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}
constexpr int C4 = 60, D4 = 62, E4 = 64, G4 = 67, A4 = 69;
constexpr int C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, C6 = 84, E6 = 88, G6 = 91;
constexpr int G2 = 43, A2 = 45, C3 = 48, D3 = 50, E3 = 52, G3 = 55, A3 = 57;

// How loud each sound is, as the RMS level of its loudest 50 ms in dB of full scale, and the
// highest peak it may have. The brick, the bell, the win and the loss carry the game and are the
// loudest; what comes often (the slide, the pops, the click) sits lower; the music well below.
// `tail`: the fade that ends it, longer for a sound that rings on.
struct Level {
    double loudness;
    double peak = 0.7;
    double tail = 0.004;
};
constexpr double kWindow = 0.05;

// Ends at silence with short fades, then at its level.
AudioClip finish(const Synth& s, const char* name, std::vector<float> x, Level level,
                 bool loop = false) {
    if (!loop) {
        s.FadeIn(x, 0.0005);
        s.FadeOut(x, level.tail);
    }
    const double rms = s.LoudestRms(x, kWindow);
    double gain = rms > 0.0 ? std::pow(10.0, level.loudness / 20.0) / rms : 1.0;
    const double peak = Synth::Peak(x);
    if (peak * gain > level.peak) gain = level.peak / peak;
    Synth::Scale(x, gain);
    return {name, s.rate(), std::move(x)};
}

// A struck wooden block: a few inharmonic modes that ring briefly over a knock and a scrape of
// noise. The main mode is C5, so that the pitch ladder plays the scale.
std::vector<float> clack(Synth& s) {
    auto x = s.Silence(0.2);
    const double f = note(C5);
    s.Add(x, 0.0,
          Tone{.frequency = f, .amplitude = 1.0, .attack = 0.0006, .decay = 0.035, .length = 0.2});
    s.Add(x, 0.0,
          Tone{.frequency = f * 2.76,
               .amplitude = 0.45,
               .attack = 0.0005,
               .decay = 0.018,
               .length = 0.15});
    s.Add(x, 0.0,
          Tone{.frequency = f * 5.40,
               .amplitude = 0.2,
               .attack = 0.0004,
               .decay = 0.008,
               .length = 0.08});
    s.Add(x, 0.0,
          Tone{.frequency = 190.0,
               .amplitude = 0.5,
               .attack = 0.001,
               .decay = 0.025,
               .length = 0.15,
               .glideTo = 130.0,
               .glideTime = 0.03});
    s.Add(x, 0.0,
          Noise{.filter = Filter::BandPass,
                .from = 2600.0,
                .to = 1500.0,
                .resonance = 0.8,
                .amplitude = 0.9,
                .attack = 0.0003,
                .decay = 0.004,
                .length = 0.03});
    return x;
}

AudioClip brick(Synth& s) {
    return finish(s, SoundNames::BRICK, clack(s), {-19.0});
}

// The clack played backwards: it swells and stops.
AudioClip pick(Synth& s) {
    auto x = clack(s);
    Synth::Reverse(x);
    return finish(s, SoundNames::PICK, std::move(x), {-21.0, 0.7, 0.012});
}

// Air rushing past: noise through a band that rises, with a breath of hiss above it.
AudioClip slide(Synth& s) {
    auto x = s.Silence(0.42);
    s.Add(x, 0.0,
          Noise{.filter = Filter::BandPass,
                .from = 700.0,
                .to = 2600.0,
                .resonance = 0.9,
                .amplitude = 1.0,
                .attack = 0.09,
                .hold = 0.06,
                .decay = 0.09,
                .length = 0.42});
    s.Add(x, 0.0,
          Noise{.filter = Filter::BandPass,
                .from = 3500.0,
                .to = 6000.0,
                .resonance = 0.8,
                .amplitude = 0.08,
                .attack = 0.12,
                .hold = 0.03,
                .decay = 0.07,
                .length = 0.42});
    // A band filter's skirt lets white noise hiss on above it: taken down, the swish is air.
    s.Soften(x, 4000.0);
    return finish(s, SoundNames::SLIDE, std::move(x), {-25.0});
}

// A bubble: a soft sine that rises quickly to G5 and dies away.
AudioClip pop(Synth& s) {
    auto x = s.Silence(0.2);
    const double f = note(G5);
    s.Add(x, 0.0,
          Tone{.frequency = f * 0.55,
               .amplitude = 1.0,
               .attack = 0.001,
               .decay = 0.03,
               .length = 0.2,
               .glideTo = f,
               .glideTime = 0.008});
    s.Add(x, 0.0,
          Tone{.frequency = f * 1.1,
               .amplitude = 0.15,
               .attack = 0.001,
               .decay = 0.015,
               .length = 0.08,
               .glideTo = f * 2.0,
               .glideTime = 0.008});
    s.Add(x, 0.0,
          Noise{.filter = Filter::BandPass,
                .from = 3000.0,
                .to = 3000.0,
                .resonance = 1.0,
                .amplitude = 0.15,
                .attack = 0.0005,
                .decay = 0.002,
                .length = 0.012});
    return finish(s, SoundNames::POP, std::move(x), {-24.0});
}

constexpr double kBellSeconds = 2.6;

// A small bell: the modes of a struck bar, each with a twin a little sharp so they shimmer.
void strike(Synth& s, std::vector<float>& x, double at, double f, double amplitude, double ring) {
    struct Mode {
        double ratio, amplitude, decay;
    };
    const double seconds = static_cast<double>(x.size()) / s.rate();
    static constexpr Mode kModes[] = {{1.0, 1.0, 0.9},
                                      {2.76, 0.32, 0.32},
                                      {5.40, 0.12, 0.14},
                                      {8.93, 0.05, 0.07},
                                      {0.5, 0.10, 1.1}};
    for (const Mode& m : kModes) {
        // The low modes ring long enough for their beating to be heard.
        const bool twinned = m.decay * ring > 0.3;
        for (const double twin : {1.0, 1.0025}) {
            if (twin != 1.0 && !twinned) continue;
            const double decay = m.decay * ring;
            s.Add(x, at,
                  Tone{.frequency = f * m.ratio * twin,
                       .amplitude = amplitude * m.amplitude * (twinned ? 0.5 : 1.0),
                       .attack = 0.001,
                       .decay = decay,
                       .length = seconds - at});
        }
    }
}

// Ding-ding: C6, then the fifth above.
AudioClip bell(Synth& s) {
    auto x = s.Silence(kBellSeconds);
    strike(s, x, 0.0, note(C6), 1.0, 1.0);
    strike(s, x, 0.12, note(G6), 0.6, 0.9);
    return finish(s, SoundNames::BELL, std::move(x), {-20.0, 0.7, 1.0});
}

// A mallet on a wooden bar: the fundamental rings, a bright attack above it goes at once.
std::vector<float> mallet(const Synth& s, double f, double ring, double length) {
    auto x = s.Silence(length);
    s.Add(x, 0.0,
          Tone{.frequency = f, .amplitude = 1.0, .attack = 0.003, .decay = ring, .length = length});
    s.Add(x, 0.0,
          Tone{.frequency = f * 2.0,
               .amplitude = 0.22,
               .attack = 0.002,
               .decay = ring * 0.33,
               .length = length});
    s.Add(x, 0.0,
          Tone{.frequency = f * 3.0,
               .amplitude = 0.06,
               .attack = 0.002,
               .decay = ring * 0.15,
               .length = length * 0.5});
    s.Add(x, 0.0,
          Tone{.frequency = f * 4.0,
               .amplitude = 0.10,
               .attack = 0.001,
               .decay = 0.02,
               .length = 0.1});
    return x;
}

// The win: C E G C E rising, the last note left to ring over a soft chime.
AudioClip win(Synth& s) {
    auto x = s.Silence(1.8);
    const int notes[] = {C5, E5, G5, C6, E6};
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        const double at = 0.085 * i;
        s.Add(x, at, mallet(s, note(notes[i]), last ? 0.7 : 0.3, 1.8 - at), last ? 1.0 : 0.8);
    }
    strike(s, x, 0.34, note(C6), 0.35, 0.8);
    return finish(s, SoundNames::WIN, std::move(x), {-17.0, 0.7, 0.8});
}

// Into the water: the crash of a noise that darkens, a low plunge, and droplets falling back.
AudioClip loss(Synth& s) {
    auto x = s.Silence(1.1);
    s.Add(x, 0.0,
          Noise{.filter = Filter::LowPass,
                .from = 6000.0,
                .to = 350.0,
                .resonance = 0.9,
                .amplitude = 1.0,
                .attack = 0.004,
                .hold = 0.03,
                .decay = 0.2,
                .length = 1.05});
    s.Add(x, 0.0,
          Noise{.filter = Filter::BandPass,
                .from = 1200.0,
                .to = 500.0,
                .resonance = 1.5,
                .amplitude = 0.5,
                .attack = 0.01,
                .decay = 0.25,
                .length = 0.8});
    s.Add(x, 0.0,
          Tone{.frequency = 140.0,
               .amplitude = 0.6,
               .attack = 0.003,
               .decay = 0.09,
               .length = 0.4,
               .glideTo = 60.0,
               .glideTime = 0.08});
    for (int i = 0; i < 12; ++i) {
        const double at = 0.08 + 0.62 * s.Random();
        const double f = 900.0 + 1300.0 * s.Random();
        s.Add(x, at,
              Tone{.frequency = f * 0.6,
                   .amplitude = 0.25 * (1.0 - at / 0.9),
                   .attack = 0.001,
                   .decay = 0.018,
                   .length = 0.07,
                   .glideTo = f,
                   .glideTime = 0.006});
    }
    return finish(s, SoundNames::LOSS, std::move(x), {-18.0});
}

// A dull thud: a low knock that drops in pitch, with an overtone a phone's speaker can play.
AudioClip bump(Synth& s) {
    auto x = s.Silence(0.3);
    s.Add(x, 0.0,
          Tone{.frequency = 150.0,
               .amplitude = 1.0,
               .attack = 0.002,
               .decay = 0.06,
               .length = 0.3,
               .glideTo = 75.0,
               .glideTime = 0.04});
    s.Add(x, 0.0,
          Tone{.frequency = 300.0,
               .amplitude = 0.45,
               .attack = 0.002,
               .decay = 0.04,
               .length = 0.15,
               .glideTo = 160.0,
               .glideTime = 0.03});
    s.Add(x, 0.0,
          Noise{.filter = Filter::LowPass,
                .from = 900.0,
                .to = 300.0,
                .resonance = 0.7,
                .amplitude = 0.5,
                .attack = 0.001,
                .decay = 0.015,
                .length = 0.06});
    return finish(s, SoundNames::BUMP, std::move(x), {-21.0});
}

// A light tick.
AudioClip click(Synth& s) {
    auto x = s.Silence(0.05);
    s.Add(x, 0.0,
          Tone{.frequency = 2200.0,
               .amplitude = 1.0,
               .attack = 0.0004,
               .decay = 0.004,
               .length = 0.05});
    s.Add(x, 0.0,
          Tone{.frequency = 3700.0,
               .amplitude = 0.5,
               .attack = 0.0003,
               .decay = 0.0025,
               .length = 0.03});
    s.Add(x, 0.0,
          Tone{.frequency = 900.0,
               .amplitude = 0.4,
               .attack = 0.0008,
               .decay = 0.008,
               .length = 0.05});
    s.Add(x, 0.0,
          Noise{.filter = Filter::BandPass,
                .from = 4000.0,
                .to = 4000.0,
                .resonance = 1.0,
                .amplitude = 0.6,
                .attack = 0.0003,
                .decay = 0.002,
                .length = 0.02});
    return finish(s, SoundNames::CLICK, std::move(x), {-25.0});
}

// Four bars in C major pentatonic: a bass on beats one and three, an open chord held over each
// bar, a mallet tune in eighths and its echo three eighths later. Notes ring on over the seam.
AudioClip music(Synth& s) {
    constexpr double kBeat = SoundBank::kMusicSeconds / 16.0;
    constexpr double kEighth = kBeat / 2.0;
    constexpr int kRest = 0;
    auto mix = s.Silence(SoundBank::kMusicSeconds);
    const int bass[4][2] = {{C3, G3}, {A2, E3}, {D3, A3}, {G2, D3}};
    const int chords[4][3] = {{C4, E4, G4}, {A3, C4, E4}, {D4, G4, A4}, {G3, D4, E4}};
    const int tune[4][8] = {{E5, kRest, G5, kRest, A5, G5, E5, kRest},
                            {C5, kRest, E5, kRest, D5, C5, A4, kRest},
                            {D5, kRest, A5, kRest, G5, kRest, E5, D5},
                            {G5, kRest, E5, kRest, D5, kRest, kRest, kRest}};
    auto melody = s.Silence(SoundBank::kMusicSeconds);
    std::map<int, std::vector<float>> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4 * kBeat;
        for (int half = 0; half < 2; ++half) {
            const double f = note(bass[bar][half]);
            const double at = start + half * 2 * kBeat;
            s.Add(
                mix, at,
                Tone{
                    .frequency = f, .amplitude = 0.55, .attack = 0.02, .decay = 0.7, .length = 1.3},
                true);
            s.Add(mix, at,
                  Tone{.frequency = 2 * f,
                       .amplitude = 0.16,
                       .attack = 0.02,
                       .decay = 0.3,
                       .length = 1.0},
                  true);
        }
        for (int tone : chords[bar])
            s.Add(mix, start,
                  Tone{.frequency = note(tone),
                       .amplitude = 0.14,
                       .attack = 0.4,
                       .decay = 1.8,
                       .length = 2.8},
                  true);
        for (int i = 0; i < 8; ++i) {
            const int n = tune[bar][i];
            if (n == kRest) continue;
            if (!notes.count(n)) notes[n] = mallet(s, note(n), 0.45, 1.6);
            s.Add(melody, start + i * kEighth, notes[n], 0.5, true);
        }
    }
    const auto size = melody.size();
    const auto delay = static_cast<size_t>(std::lround(3 * kEighth * s.rate()));
    for (size_t i = 0; i < size; ++i)
        mix[i] += melody[i] + 0.3f * melody[(i + size - delay) % size] +
                  0.1f * melody[(i + 2 * size - 2 * delay) % size];
    s.Soften(mix, 5000.0, true);
    return finish(s, SoundNames::MUSIC, std::move(mix), {-28.0, 0.35}, true);
}

// Every sound and its recipe. The music is soft and has nothing above 5 kHz: half the rate
// serves it at half the cost.
struct Recipe {
    const char* name;
    AudioClip (*make)(Synth&);
    int rateDivisor = 1;
};
constexpr Recipe kRecipes[] = {
    {SoundNames::SLIDE, slide},    {SoundNames::BRICK, brick}, {SoundNames::PICK, pick},
    {SoundNames::BELL, bell},      {SoundNames::POP, pop},     {SoundNames::WIN, win},
    {SoundNames::LOSS, loss},      {SoundNames::BUMP, bump},   {SoundNames::CLICK, click},
    {SoundNames::MUSIC, music, 2},
};

}  // namespace

std::vector<AudioClip> SoundBank::Make(int sampleRate) {
    std::vector<AudioClip> clips;
    for (const Recipe& r : kRecipes) {
        // A synth of its own for each sound: its noise does not depend on the others.
        Synth s(sampleRate / r.rateDivisor, 20261224u);
        clips.push_back(r.make(s));
    }
    return clips;
}

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> names;
    for (const Recipe& r : kRecipes) names.push_back(r.name);
    return names;
}

}  // namespace game
