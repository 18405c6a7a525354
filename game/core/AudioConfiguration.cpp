/*
 * Maps a number from 0 to 19 to one of twenty clip lists; the public lookup and the JSON reader
 * share that mapping.
 */
#include "game/core/AudioConfiguration.h"

namespace game {

AudioConfiguration::ClipArray* AudioConfiguration::array(int index) {
    ClipArray* const arrays[] = {
        &_clipsArray_0,  &_clipsArray_1,  &_clipsArray_2,  &_clipsArray_3,  &_clipsArray_4,
        &_clipsArray_5,  &_clipsArray_6,  &_clipsArray_7,  &_clipsArray_8,  &_clipsArray_9,
        &_clipsArray_10, &_clipsArray_11, &_clipsArray_12, &_clipsArray_13, &_clipsArray_14,
        &_clipsArray_15, &_clipsArray_16, &_clipsArray_17, &_clipsArray_18, &_clipsArray_19,
    };
    return index >= 0 && index < 20 ? arrays[index] : nullptr;
}

// Casting const away reuses the range check in array(); the caller still gets a const list.
const AudioConfiguration::ClipArray* AudioConfiguration::GetSoundArray(int soundIndex) const {
    return const_cast<AudioConfiguration*>(this)->array(soundIndex);
}

void AudioConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    // The bound must match the table in array(), since its result is dereferenced unchecked.
    for (int i = 0; i < 20; ++i) {
        const std::string key = "_clipsArray_" + std::to_string(i);
        ReadField(data, file, key.c_str(), *array(i));
    }
}

}  // namespace game
