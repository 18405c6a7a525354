#pragma once

#include <string>
#include <vector>

namespace engine {

/// A sound in memory: mono samples from -1 to 1 at a sample rate, and the name it is played by.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

}  // namespace engine
