/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples, and writes it in one
 * go. Encode does no I/O, so its bytes can be used without a file.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Low byte first, as WAV requires whatever the machine's own order: 0x1234 becomes 34 12.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::string WavFile::Encode(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes and 236
    // here.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, at 2 bytes for each mono sample; then come the bytes per frame and the
    // bits per sample.
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        // Clipping must come before the conversion, as 1.5 would scale to about 49151, beyond 16
        // bits.
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool WavFile::Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    std::string* error) {
    const std::string bytes = Encode(samples, sampleRate);
    // Cleared so that an older error is not reported as this one's; EIO stands in when no code is
    // set.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int code = written ? 0 : errno;
    // Buffered bytes may fail only at the flush or the close, so both are checked, and both run
    // even after a short write. The first code found is kept.
    if (std::fflush(file) != 0 && code == 0) code = errno;
    if (std::fclose(file) != 0 && code == 0) code = errno;
    if (!written || code != 0) {
        if (error) *error = std::strerror(code != 0 ? code : EIO);
        return false;
    }
    return true;
}

}  // namespace engine
