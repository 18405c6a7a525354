#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Building blocks of sounds made in code: sine tones with an envelope and a pitch glide, and
/// filtered noise, added into mono buffers; then the finishing touches (fades, level). Times are
/// seconds; a buffer holds samples at the synth's rate. The same seed makes the same noise.
class Synth {
public:
    /// A sine tone: a smooth rise over `attack`, then an exponential ring that falls to 1/e every
    /// `decay` seconds, cut (with a short fade) after `length`. Its frequency can glide from
    /// `frequency` towards `glideTo`, covering 63% of the way every `glideTime` seconds.
    struct Tone {
        double frequency = 440.0;
        double amplitude = 1.0;
        double attack = 0.002;
        double decay = 0.2;
        double length = 1.0;
        double glideTo = 0.0;  ///< 0: no glide
        double glideTime = 0.01;
    };

    /// Noise through a resonant filter whose cutoff (or centre) glides from `from` to `to` Hz
    /// over the noise's length; the envelope rises over `attack`, holds for `hold`, then falls
    /// as a tone's does.
    struct Noise {
        enum class Filter { LowPass, BandPass, HighPass };
        Filter filter = Filter::BandPass;
        double from = 1000.0, to = 1000.0;
        double resonance = 0.7;  ///< the filter's Q
        double amplitude = 1.0;
        double attack = 0.002;
        double hold = 0.0;
        double decay = 0.1;
        double length = 0.5;
    };

    explicit Synth(int sampleRate = 44100, std::uint32_t seed = 1)
        : rate_(sampleRate), random_(seed != 0 ? seed : 1) {}
    int rate() const { return rate_; }

    /// A buffer of silence as long as `seconds`.
    std::vector<float> Silence(double seconds) const;
    /// Adds the tone from `start` seconds on. With `wrap`, what runs past the buffer's end comes
    /// in again at its start (a loop's notes ring on over its seam).
    void Add(std::vector<float>& out, double start, const Tone& tone, bool wrap = false) const;
    void Add(std::vector<float>& out, double start, const Noise& noise);
    /// Adds a sound made before, times `gain`: a note that comes again is made once.
    void Add(std::vector<float>& out, double start, const std::vector<float>& sound, double gain,
             bool wrap = false) const;
    /// A uniform random number from 0 to 1 of the synth's sequence.
    double Random();

    /// Raised-cosine fades over the first and the last `seconds`: the sound starts and ends at 0.
    void FadeIn(std::vector<float>& x, double seconds) const;
    void FadeOut(std::vector<float>& x, double seconds) const;
    /// A gentle one-pole low pass over the whole buffer. A `loop` is filtered as if it had been
    /// playing round already, so its seam stays smooth.
    void Soften(std::vector<float>& x, double cutoff, bool loop = false) const;
    /// The loudest root-mean-square level over any window of `seconds` (full scale sine: 0.707).
    double LoudestRms(const std::vector<float>& x, double seconds) const;

    static void Reverse(std::vector<float>& x);
    static void Scale(std::vector<float>& x, double gain);
    static double Peak(const std::vector<float>& x);

private:
    int rate_;
    std::uint32_t random_;
};

}  // namespace engine
