#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// The device of a run without sound output: every voice that starts is written to the trace,
///   {"event":"sound","cue":"brick","pitch":1.1225}
/// (with "loop":true for a loop, and {"event":"soundStop","cue":...} when one is stopped), so
/// tests can see what would be heard. Asked to record, it also mixes the voices as an output
/// would, at the game's pace: each Advance adds that much time to the recording. Only then does
/// it need the clips' samples.
class HeadlessAudioDevice final : public AudioDevice {
public:
    /// Mixes from now on into a recording at this sample rate.
    void StartRecording(int sampleRate = 44100);
    bool recording() const { return recordRate_ > 0; }
    int recordingRate() const { return recordRate_; }
    /// The mix so far, mono. Samples are summed as they come; a value beyond full scale is the
    /// mix's fault, kept for the one who listens to see.
    const std::vector<float>& recorded() const { return out_; }

    bool playsSamples() const override { return recording(); }
    int AddBuffer(const AudioClip& clip) override;
    int Play(int buffer, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool Playing(int voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Advance(double seconds) override;

private:
    struct Voice {
        int id;
        int buffer;
        double position;  ///< in the clip's samples
        double step;      ///< clip samples per output sample
        float gain, lastGain;
        bool loop;
    };
    Voice* find(int voice);

    std::vector<AudioClip> buffers_;
    std::vector<Voice> voices_;
    int nextVoice_ = 0;
    bool paused_ = false;
    int recordRate_ = 0;
    double clock_ = 0.0;  ///< seconds recorded
    std::vector<float> out_;
};

}  // namespace engine
