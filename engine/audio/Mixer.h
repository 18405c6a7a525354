#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// The two buses the player can switch: the music loop and the sound effects.
enum class AudioBus { Music, Effects };

/// Plays named clips on a device through two buses. Effects start only while their bus is on;
/// those already sounding when it goes off finish (they are short, and cutting them would
/// click). The music loop plays whenever its bus is on, faded in and out so a switch never
/// clicks. While paused (the application in the background) nothing new starts: it would all
/// sound at once when the output comes back.
class Mixer {
public:
    /// Seconds the music takes to come in and to go.
    static constexpr double kMusicFadeIn = 0.8;
    static constexpr double kMusicFadeOut = 0.3;

    explicit Mixer(AudioDevice& device) : device_(device) {}
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Hands a clip to the device under its name (a second clip of the same name replaces it for
    /// later plays).
    void Add(const AudioClip& clip);
    bool Has(const std::string& name) const { return buffers_.count(name) != 0; }
    /// Whether the clips need their samples (see AudioDevice::playsSamples).
    bool playsSamples() const { return device_.playsSamples(); }

    void SetOn(AudioBus bus, bool on);
    bool on(AudioBus bus) const { return bus == AudioBus::Music ? musicOn_ : effectsOn_; }
    /// 1 plays clips as they were made.
    void SetVolume(AudioBus bus, float volume);

    /// One effect: true when it started; false when effects are off, the mixer is paused, no clip
    /// has the name, or the device has no voice left.
    bool Play(const std::string& name, float pitch = 1.0f, float gain = 1.0f);
    /// The clip that loops on the music bus.
    void SetMusic(const std::string& name);
    /// The music's fade, 0 (silent) to 1.
    double musicLevel() const { return musicLevel_; }

    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    /// Once a frame: moves the music's fade on by `seconds` and lets the device's time pass.
    void Update(double seconds);

private:
    void applyMusicGain();

    AudioDevice& device_;
    std::map<std::string, int> buffers_;
    bool musicOn_ = true, effectsOn_ = true;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    std::string music_;
    int musicVoice_ = -1;
    double musicLevel_ = 0.0;
    bool paused_ = false;
};

}  // namespace engine
