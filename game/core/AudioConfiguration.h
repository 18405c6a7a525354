#pragma once

#include <string>
#include <vector>

#include "game/core/ConfigurationAsset.h"

namespace game {

/// Sound-clip lists (clip asset names), carried: the game's sounds are made in code (game/sound)
/// and read none of them.
class AudioConfiguration final : public ConfigurationAsset<AudioConfiguration> {
public:
    using ClipArray = std::vector<std::string>;

    ClipArray _clipsArray_0, _clipsArray_1, _clipsArray_2, _clipsArray_3, _clipsArray_4;
    ClipArray _clipsArray_5, _clipsArray_6, _clipsArray_7, _clipsArray_8, _clipsArray_9;
    ClipArray _clipsArray_10, _clipsArray_11, _clipsArray_12, _clipsArray_13, _clipsArray_14;
    ClipArray _clipsArray_15, _clipsArray_16, _clipsArray_17, _clipsArray_18, _clipsArray_19;

    /// The clip array of that number (0 to 19); nullptr for any other.
    const ClipArray* GetSoundArray(int soundIndex) const;

protected:
    void Read(const nlohmann::json& data, const std::string& file) override;

private:
    ClipArray* array(int index);
};

}  // namespace game
