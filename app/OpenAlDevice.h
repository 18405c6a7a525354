#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioDevice.h"

namespace app {

/// Sound through OpenAL: OpenAL Soft on the desktop, Emscripten's OpenAL over Web Audio on the
/// web page. A fixed set of sources plays the voices; when all are busy the oldest effect makes
/// room (a loop is never taken).
class OpenAlDevice final : public engine::AudioDevice {
public:
    static constexpr int kSources = 24;

    /// The system's default output; nothing, with `error` saying why, when there is none.
    static std::unique_ptr<OpenAlDevice> Open(std::string& error);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    int AddBuffer(const engine::AudioClip& clip) override;
    int Play(int buffer, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool Playing(int voice) const override;
    void SetPaused(bool paused) override;

    /// Hears the name of every clip that starts (the web page counts them).
    std::function<void(const std::string&)> onPlay;
    ALCcontext* context() const { return context_; }

private:
    struct Source {
        ALuint id = 0;
        int voice = -1;
        bool loop = false;
        std::uint64_t started = 0;
    };
    OpenAlDevice() = default;
    const Source* find(int voice) const;
    bool busy(const Source& s) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<ALuint> buffers_;
    std::vector<std::string> names_;
    std::vector<Source> sources_;
    int nextVoice_ = 0;
    std::uint64_t starts_ = 0;
    void (*pause_)(ALCdevice*) = nullptr;
    void (*resume_)(ALCdevice*) = nullptr;
    bool paused_ = false;
};

}  // namespace app
