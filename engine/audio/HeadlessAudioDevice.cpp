/*
 * Keeps voices as positions in their clips and moves them on as game time passes, with no sound
 * output. Play and Stop write trace events, and Advance either mixes the voices into out_ or,
 * without a recording, just moves their positions. Both ways end in the same sweep that drops
 * finished one-shots, which is what makes Playing turn false.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <cmath>

#include "engine/io/Trace.h"

namespace engine {

// Clock and buffer are reset together because Advance works out how many samples are due by
// comparing clock_ with the size of out_.
void HeadlessAudioDevice::StartRecording(int sampleRate) {
    recordRate_ = sampleRate;
    clock_ = 0.0;
    out_.clear();
}

int HeadlessAudioDevice::AddBuffer(const AudioClip& clip) {
    buffers_.push_back(clip);
    return static_cast<int>(buffers_.size()) - 1;
}

int HeadlessAudioDevice::Play(int buffer, float gain, float pitch, bool loop) {
    // A pitch of zero or less is refused: the voice would stand still or run backwards out of its
    // samples.
    if (buffer < 0 || buffer >= static_cast<int>(buffers_.size()) || pitch <= 0.0f) return -1;
    const AudioClip& clip = buffers_[static_cast<size_t>(buffer)];
    if (Trace::enabled()) {
        nlohmann::json fields = {{"cue", clip.name},
                                 {"pitch", std::round(pitch * 10000.0) / 10000.0}};
        if (loop) fields["loop"] = true;
        Trace::Event("sound", fields);
    }
    // Numbers only count up, so an ended voice's number cannot come to mean a newer voice.
    const int id = nextVoice_++;
    // Without a recording a voice lasts its clip's length all the same, in game time.
    const double rate = recordRate_ > 0 ? recordRate_ : clip.sampleRate;
    // The step turns pitch into clip samples per output sample: a 22050 Hz clip at pitch 2 in a
    // 44100 Hz recording moves 1 sample at a time. lastGain starts equal to gain, so the first mix
    // has no glide.
    voices_.push_back({id, buffer, 0.0, pitch * clip.sampleRate / rate, gain, gain, loop});
    return id;
}

HeadlessAudioDevice::Voice* HeadlessAudioDevice::find(int voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void HeadlessAudioDevice::SetGain(int voice, float gain) {
    if (Voice* v = find(voice)) v->gain = gain;
}

void HeadlessAudioDevice::Stop(int voice) {
    Voice* v = find(voice);
    if (!v) return;
    // Only a stopped loop is traced; a one-shot cut short leaves no event.
    if (v->loop && Trace::enabled())
        Trace::Event("soundStop", {{"cue", buffers_[static_cast<size_t>(v->buffer)].name}});
    voices_.erase(voices_.begin() + (v - voices_.data()));
}

bool HeadlessAudioDevice::Playing(int voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return true;
    return false;
}

void HeadlessAudioDevice::Advance(double seconds) {
    const double rate = recordRate_ > 0 ? recordRate_ : 0.0;
    const double end = clock_ + seconds;
    // Whole output samples only, so that many short steps add up to the same length as one.
    size_t frames = 0;
    if (rate > 0) {
        // The target comes from the total time, not this step's. At 44100 Hz a step of 1/64 s is
        // 689.0625 samples: seven steps add 689 each and the eighth adds 690.
        const auto target = static_cast<size_t>(std::llround(end * rate));
        frames = target > out_.size() ? target - out_.size() : 0;
    }
    clock_ = end;
    // A pause records silence and leaves each voice's position alone, so the recording keeps pace
    // with the game.
    if (paused_) {
        out_.resize(out_.size() + frames, 0.0f);
        return;
    }
    if (rate <= 0) {
        // Nothing to mix: the voices only move on, so that Playing tells when they end.
        for (Voice& v : voices_) {
            const AudioClip& clip = buffers_[static_cast<size_t>(v.buffer)];
            v.position += seconds * clip.sampleRate * v.step;
        }
    } else {
        const size_t from = out_.size();
        out_.resize(from + frames, 0.0f);
        for (Voice& v : voices_) {
            const std::vector<float>& x = buffers_[static_cast<size_t>(v.buffer)].samples;
            const double length = static_cast<double>(x.size());
            for (size_t i = 0; i < frames && !x.empty(); ++i) {
                if (v.position >= length) {
                    if (!v.loop) break;
                    // Taking off the length keeps the fraction: in a clip of 100 samples, 100.4
                    // goes on at 0.4.
                    v.position -= length;
                }
                // Position 2.25 gives k = 2 and f = 0.25: three quarters of sample 2 and a quarter
                // of sample 3.
                const auto k = static_cast<size_t>(v.position);
                const double f = v.position - static_cast<double>(k);
                // A loop's last sample leads into its first.
                const float next = k + 1 < x.size() ? x[k + 1] : (v.loop ? x[0] : 0.0f);
                const float sample = static_cast<float>(x[k] + (next - x[k]) * f);
                // Gain changes glide over the step, as an output's would, so they do not click.
                const float g = v.lastGain + (v.gain - v.lastGain) * static_cast<float>(i + 1) /
                                                 static_cast<float>(frames);
                out_[from + i] += g * sample;
                v.position += v.step;
            }
            v.lastGain = v.gain;
        }
    }
    // Loops are left out here and last until Stop.
    std::erase_if(voices_, [&](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(
                                            buffers_[static_cast<size_t>(v.buffer)].samples.size());
    });
}

}  // namespace engine
