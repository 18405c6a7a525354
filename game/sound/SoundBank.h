#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

/// The game's sounds, made in code when the game starts (nothing sampled, nothing to download):
/// every clip SoundNames lists. The effects start and end at silence and have their levels set
/// against each other; the music is a seamless loop of four bars, well below them.
class SoundBank {
public:
    /// The effects' sample rate; the music has half of it.
    static constexpr int kSampleRate = 44100;
    /// The music's four bars of 4/4 at 96 beats a minute.
    static constexpr double kMusicSeconds = 10.0;

    static std::vector<engine::AudioClip> Make(int sampleRate = kSampleRate);
    /// The names of the clips Make makes, in the same order.
    static std::vector<std::string> Names();
};

}  // namespace game
