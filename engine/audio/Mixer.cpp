/*
 * Maps clip names to device buffers and turns the bus settings into gains. Effects are passed on
 * at once and then left alone, while the music is a single looping voice whose level Update moves
 * each frame. SetMusic only names the clip; the next unpaused Update starts it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {

void Mixer::Add(const AudioClip& clip) {
    buffers_[clip.name] = device_.AddBuffer(clip);
}

void Mixer::SetOn(AudioBus bus, bool on) {
    (bus == AudioBus::Music ? musicOn_ : effectsOn_) = on;
}

void Mixer::SetVolume(AudioBus bus, float volume) {
    (bus == AudioBus::Music ? musicVolume_ : effectsVolume_) = std::max(0.0f, volume);
    // Music follows a new volume at once; effects take theirs only when they start.
    applyMusicGain();
}

bool Mixer::Play(const std::string& name, float pitch, float gain) {
    if (!effectsOn_ || paused_) return false;
    const auto it = buffers_.find(name);
    if (it == buffers_.end()) return false;
    return device_.Play(it->second, gain * effectsVolume_, pitch, false) >= 0;
}

void Mixer::SetMusic(const std::string& name) {
    // Naming the current clip again must not restart it.
    if (name == music_) return;
    device_.Stop(musicVoice_);
    musicVoice_ = -1;
    musicLevel_ = 0.0;
    music_ = name;
}

void Mixer::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    device_.SetPaused(paused);
}

void Mixer::Update(double seconds) {
    if (!paused_) {
        const auto it = buffers_.find(music_);
        if (musicOn_ && it != buffers_.end()) {
            // This also covers a voice that could not start, so starting is tried again each
            // frame.
            if (!device_.Playing(musicVoice_)) {
                musicLevel_ = 0.0;
                musicVoice_ = device_.Play(it->second, 0.0f, 1.0f, true);
            } else {
                // A step of 0.2 s raises the level by 0.2 / 0.8 = 0.25.
                musicLevel_ = std::min(1.0, musicLevel_ + seconds / kMusicFadeIn);
            }
        } else if (musicVoice_ >= 0) {
            musicLevel_ = std::max(0.0, musicLevel_ - seconds / kMusicFadeOut);
            if (musicLevel_ == 0.0) {
                device_.Stop(musicVoice_);
                musicVoice_ = -1;
            }
        }
        applyMusicGain();
    }
    // Time reaches the device even while paused, so a recording can fill the gap with silence.
    device_.Advance(seconds);
}

void Mixer::applyMusicGain() {
    if (musicVoice_ >= 0)
        device_.SetGain(musicVoice_, static_cast<float>(musicLevel_) * musicVolume_);
}

}  // namespace engine
