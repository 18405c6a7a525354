#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
// Every tone and noise ends with this fade, so a cut never clicks.
constexpr double kEndFade = 0.004;
// Past 80 dB down a sound is inaudible: a tone ends there (with the fade) at the latest.
constexpr double kInaudible = 9.21;  // ln(10^4): decay times to fall 80 dB
// A phase is a whole turn in 32 bits, so it wraps by itself.
constexpr double kTurn = 4294967296.0;

// One turn of a sine in a table, read with linear interpolation (more than 100 dB clean):
// much cheaper than the sine function, which keeps making every sound at start-up short.
constexpr int kTableBits = 12;
constexpr int kFractionBits = 32 - kTableBits;

const float* sineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t((1u << kTableBits) + 1);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(
                std::sin(2.0 * kPi * static_cast<double>(i) / (1u << kTableBits)));
        return t;
    }();
    return table.data();
}

inline float sineAt(const float* table, std::uint32_t phase) {
    const std::uint32_t k = phase >> kFractionBits;
    const float f =
        static_cast<float>(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    return table[k] + (table[k + 1] - table[k]) * f;
}

inline std::uint32_t turns(double fraction) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(fraction * kTurn));
}

// An envelope sample by sample: a raised-cosine rise over `attack` samples, `hold` samples at
// full level, then a fall by the same factor every sample, and a raised-cosine fade over the
// last samples of `length`.
class Envelope {
public:
    Envelope(int rate, double attack, double hold, double decay, long length)
        : table_(sineTable()),
          attack_(std::min(length, std::lround(attack * rate))),
          hold_(attack_ + std::lround(hold * rate)),
          length_(length),
          fade_(std::min(length - attack_, std::lround(kEndFade * rate))),
          ring_(std::exp(-1.0 / (decay * rate))) {}

    float next() {
        const long i = i_++;
        float e;
        if (i < attack_) {
            // 0.5 - 0.5 cos(pi x) = 0.5 + 0.5 sin(pi x - pi / 2)
            e = 0.5f + 0.5f * sineAt(table_, turns(0.5 * static_cast<double>(i) / attack_ + 0.75));
        } else {
            e = static_cast<float>(level_);
            if (i >= hold_) level_ *= ring_;
        }
        const long left = length_ - i;
        if (left <= fade_)
            e *= 0.5f +
                 0.5f * sineAt(table_, turns(0.5 * static_cast<double>(left) / (fade_ + 1) + 0.75));
        return e;
    }

private:
    const float* table_;
    long attack_, hold_, length_, fade_;
    double ring_;
    double level_ = 1.0;
    long i_ = 0;
};

}  // namespace

std::vector<float> Synth::Silence(double seconds) const {
    return std::vector<float>(static_cast<size_t>(std::max(0.0, std::round(seconds * rate_))),
                              0.0f);
}

void Synth::Add(std::vector<float>& out, double start, const Tone& tone, bool wrap) const {
    const auto size = static_cast<long>(out.size());
    const double seconds = std::min(tone.length, tone.attack + tone.decay * kInaudible);
    const long n = std::lround(seconds * rate_);
    Envelope envelope(rate_, tone.attack, 0.0, tone.decay, n);
    const float* table = sineTable();
    // The phase's step; a glide moves it towards the end frequency's by the same factor every
    // sample.
    const bool glides = tone.glideTo > 0.0;
    const double end = (glides ? tone.glideTo : tone.frequency) / rate_ * kTurn;
    double above = glides ? (tone.frequency - tone.glideTo) / rate_ * kTurn : 0.0;
    const double glide = glides ? std::exp(-1.0 / (tone.glideTime * rate_)) : 1.0;
    const auto amplitude = static_cast<float>(tone.amplitude);
    std::uint32_t phase = 0;
    long at = std::lround(start * rate_) - 1;
    for (long i = 0; i < n; ++i) {
        if (++at >= size) {
            if (!wrap || size == 0) break;
            at -= size;
        }
        const float e = envelope.next();
        if (at >= 0) out[static_cast<size_t>(at)] += amplitude * e * sineAt(table, phase);
        phase += static_cast<std::uint32_t>(static_cast<std::int64_t>(end + above));
        above *= glide;
    }
}

void Synth::Add(std::vector<float>& out, double start, const Noise& noise) {
    const long n = std::lround(noise.length * rate_);
    Envelope envelope(rate_, noise.attack, noise.hold, noise.decay, n);
    // A state-variable filter in its trapezoidal form: stable while its cutoff sweeps.
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    const double k = 1.0 / std::max(0.05, noise.resonance);
    const long first = std::lround(start * rate_);
    for (long i = 0; i < n; ++i) {
        if (i % 16 == 0) {
            // An exponential glide: equal musical steps in equal times.
            const double u = static_cast<double>(i) / static_cast<double>(n);
            const double fc =
                std::clamp(noise.from * std::pow(noise.to / noise.from, u), 10.0, 0.45 * rate_);
            const double g = std::tan(kPi * fc / rate_);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const double white = 2.0 * Random() - 1.0;
        const double v3 = white - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double y = v1;
        if (noise.filter == Noise::Filter::LowPass) y = v2;
        if (noise.filter == Noise::Filter::HighPass) y = white - k * v1 - v2;
        const float e = envelope.next();
        const long at = first + i;
        if (at >= 0 && at < static_cast<long>(out.size()))
            out[static_cast<size_t>(at)] += static_cast<float>(noise.amplitude * y) * e;
    }
}

void Synth::Add(std::vector<float>& out, double start, const std::vector<float>& sound, double gain,
                bool wrap) const {
    const auto size = static_cast<long>(out.size());
    long at = std::lround(start * rate_) - 1;
    const auto g = static_cast<float>(gain);
    for (float s : sound) {
        if (++at >= size) {
            if (!wrap || size == 0) break;
            at -= size;
        }
        if (at >= 0) out[static_cast<size_t>(at)] += g * s;
    }
}

double Synth::Random() {
    // xorshift32: small, fast, and the same on every platform.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<double>(random_) / 4294967296.0;
}

void Synth::FadeIn(std::vector<float>& x, double seconds) const {
    const auto n = std::min(x.size(), static_cast<size_t>(std::lround(seconds * rate_)));
    for (size_t i = 0; i < n; ++i)
        x[i] *= static_cast<float>(
            0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
}

void Synth::FadeOut(std::vector<float>& x, double seconds) const {
    const auto n = std::min(x.size(), static_cast<size_t>(std::lround(seconds * rate_)));
    for (size_t i = 0; i < n; ++i)
        x[x.size() - 1 - i] *= static_cast<float>(
            0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
}

void Synth::Soften(std::vector<float>& x, double cutoff, bool loop) const {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / rate_);
    double y = 0.0;
    if (loop)
        for (float s : x) y += a * (s - y);
    for (float& s : x) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

double Synth::LoudestRms(const std::vector<float>& x, double seconds) const {
    if (x.empty()) return 0.0;
    const size_t n =
        std::clamp<size_t>(static_cast<size_t>(std::lround(seconds * rate_)), 1, x.size());
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += double(x[i]) * x[i];
        if (i >= n) sum -= double(x[i - n]) * x[i - n];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(0.0, loudest) / static_cast<double>(n));
}

void Synth::Reverse(std::vector<float>& x) {
    std::reverse(x.begin(), x.end());
}

void Synth::Scale(std::vector<float>& x, double gain) {
    for (float& s : x) s = static_cast<float>(s * gain);
}

double Synth::Peak(const std::vector<float>& x) {
    double p = 0.0;
    for (float s : x) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

}  // namespace engine
