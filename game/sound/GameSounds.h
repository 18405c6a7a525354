#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Object.h"
#include "engine/input/Haptics.h"
#include "engine/io/Trace.h"
#include "game/sound/CueTable.h"

namespace engine {
class Scene;
}

namespace game {

class GameManager;
class PlayerProgress;

/// The game's sound and vibration on a front end: makes the sound bank (when the device plays
/// samples), hears what the game reports, plays the cue table's cues on the mixer and its pulses
/// on the motor, and follows the player's settings (`musicOn`, `sfxOn`, `hapticOn` of the
/// progress record) every frame.
class GameSounds {
public:
    /// `haptics` may be null (the desktop has no motor).
    GameSounds(std::unique_ptr<engine::AudioDevice> device,
               std::unique_ptr<engine::Haptics> haptics);
    ~GameSounds();
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    /// After every frame: the settings of the record, the frame's cues, the music's fade.
    void Update(engine::Scene& scene, double seconds);
    /// The application went to the background, or came back.
    void SetPaused(bool paused) { mixer_.SetPaused(paused); }
    /// Takes the record's settings now.
    void Follow(const PlayerProgress& progress);

    engine::AudioDevice& device() { return *device_; }
    engine::Mixer& mixer() { return mixer_; }
    /// Milliseconds it took to make the sound bank.
    double madeInMs() const { return madeInMs_; }

private:
    std::unique_ptr<engine::AudioDevice> device_;
    std::unique_ptr<engine::Haptics> haptics_;
    engine::Mixer mixer_;
    CueTable cues_;
    engine::Trace::ListenerId listener_ = 0;
    engine::Ref<GameManager> manager_;
    bool hapticOn_ = true;
    double madeInMs_ = 0.0;
};

}  // namespace game
