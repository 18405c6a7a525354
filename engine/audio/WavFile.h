#pragma once

#include <string>
#include <vector>

namespace engine {

/// A recording as a WAV file: 16-bit PCM, mono, samples beyond full scale clipped.
class WavFile {
public:
    /// False, with `error` saying why (the system's reason), when the file is not written whole.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      std::string* error = nullptr);
    /// The bytes of the file Write makes.
    static std::string Encode(const std::vector<float>& samples, int sampleRate);
};

}  // namespace engine
