/*
 * Turns reported events into playback in two stages. The trace listener only queues each event in
 * the cue table; Update then takes the settings, drains the queue into cues and pulses, and
 * advances the mixer. The constructor fills the mixer before it registers the listener, and the
 * destructor unregisters it.
 */
#include "game/sound/GameSounds.h"

#include <chrono>

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/sound/SoundBank.h"
#include "game/sound/SoundNames.h"

namespace game {

GameSounds::GameSounds(std::unique_ptr<engine::AudioDevice> device,
                       std::unique_ptr<engine::Haptics> haptics)
    : device_(std::move(device)), haptics_(std::move(haptics)), mixer_(*device_) {
    const auto started = std::chrono::steady_clock::now();
    if (mixer_.playsSamples()) {
        for (const engine::AudioClip& clip : SoundBank::Make()) mixer_.Add(clip);
    } else {
        // Without sample playback the clips are registered by name with no audio, which skips the
        // synthesis.
        for (const std::string& name : SoundBank::Names())
            mixer_.Add({name, SoundBank::kSampleRate, {}});
    }
    madeInMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    mixer_.SetMusic(SoundNames::MUSIC);
    // Nothing sounds before the record's settings are known: the first Update takes them.
    mixer_.SetOn(engine::AudioBus::Music, false);
    listener_ =
        engine::Trace::Listen([this](const std::string& event, const nlohmann::json& fields) {
            cues_.Hear(event, fields);
        });
}

GameSounds::~GameSounds() {
    // The listener holds `this`, so it must not outlive the object.
    engine::Trace::Unlisten(listener_);
}

void GameSounds::Follow(const PlayerProgress& progress) {
    mixer_.SetOn(engine::AudioBus::Music, progress.musicOn);
    mixer_.SetOn(engine::AudioBus::Effects, progress.sfxOn);
    hapticOn_ = progress.hapticOn;
}

void GameSounds::Update(engine::Scene& scene, double seconds) {
    if (!manager_) manager_ = scene.FindObjectOfType<GameManager>();
    // Settings come first, so a switch just changed already governs this frame's cues.
    if (GameManager* gm = manager_.get()) Follow(gm->Progress);
    const Feedback frame = cues_.EndFrame();
    for (const Cue& cue : frame.cues) mixer_.Play(cue.name, cue.pitch);
    if (haptics_ && hapticOn_)
        for (int ms : frame.pulses) haptics_->Vibrate(ms);
    mixer_.Update(seconds);
}

}  // namespace game
