#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

/// Where sound goes: OpenAL on the desktop and the web page, the trace (and, when asked, a
/// recording) without one. Buffers hold clips; voices play them. A voice number stays valid
/// until the voice ends: calls with one that has ended (or never was) do nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Whether the device plays the clips' samples. One that does not (the trace alone) is given
    /// clips without them, and the game saves making its sounds.
    virtual bool playsSamples() const { return true; }
    /// Takes a copy of the clip; the number names its buffer from then on.
    virtual int AddBuffer(const AudioClip& clip) = 0;
    /// Starts a voice playing the buffer at `gain` (1 = as made) and `pitch` (2 = an octave up,
    /// twice as fast). Its number, or -1 when it could not start.
    virtual int Play(int buffer, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool Playing(int voice) const = 0;
    /// Holds every voice where it is (the application went to the background), or lets it go on.
    virtual void SetPaused(bool paused) = 0;
    /// Game time passed; a device that mixes by itself mixes up to now.
    virtual void Advance(double seconds) { (void)seconds; }
};

}  // namespace engine
