/*
 * Plays clips through a fixed pool of OpenAL sources. AddBuffer uploads samples and returns an
 * index, Play puts that buffer on a source and returns a voice number, and the other calls find
 * the source by that number. Voice numbers count up, so one from a finished sound does not reach
 * the sound that later took over its source. Open makes the context current, which the al calls
 * here depend on.
 */
#include "app/OpenAlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {

namespace {

#ifndef __EMSCRIPTEN__
// OpenAL Soft tries every sound system it knows, and a missing one (no sound card, no sound
// server) prints lines of its own on the standard error stream. The game says once itself when
// no output opens.
ALCdevice* openQuietly() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Text still buffered would otherwise land in /dev/null along with the library's output.
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    // Redirected only when the copy succeeded, since without it the stream could not be put back.
    if (saved >= 0 && null >= 0) ::dup2(null, 2);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        ::dup2(saved, 2);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return device;
}
#else
ALCdevice* openQuietly() {
    return alcOpenDevice(nullptr);
}
#endif

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
    ALCdevice* device = openQuietly();
    if (!device) {
        error = "no audio output could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio output refused a context";
        return nullptr;
    }
    // From here the object owns the device and context, so the early return for a lack of sources
    // releases both through the destructor.
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->device_ = device;
    d->context_ = context;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        d->pause_ =
            reinterpret_cast<void (*)(ALCdevice*)>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        d->resume_ = reinterpret_cast<void (*)(ALCdevice*)>(
            alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    }
    // Clears an older error, which would otherwise pass for a failure of the first alGenSources.
    // Should a later one fail, the sources made so far are enough to go on with.
    alGetError();
    for (int i = 0; i < kSources; ++i) {
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) break;
        // Every sound plays where the listener is: no distance, no direction.
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        d->sources_.push_back({id});
    }
    if (d->sources_.empty()) {
        error = "the audio output has no sources to play on";
        return nullptr;
    }
    return d;
}

OpenAlDevice::~OpenAlDevice() {
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, and the
    // context must stay current until both are gone.
    for (const Source& s : sources_) {
        alSourceStop(s.id);
        alDeleteSources(1, &s.id);
    }
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
}

int OpenAlDevice::AddBuffer(const engine::AudioClip& clip) {
    // Samples are clamped before scaling, so 1.5 becomes 32767 instead of overflowing 16 bits, and
    // 0.5 becomes 16384.
    std::vector<ALshort> pcm(clip.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] =
            static_cast<ALshort>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return -1;
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return -1;
    }
    buffers_.push_back(id);
    // names_ shares its index with buffers_, so both grow together, once the upload has worked.
    names_.push_back(clip.name);
    return static_cast<int>(buffers_.size()) - 1;
}

bool OpenAlDevice::busy(const Source& s) const {
    if (s.voice < 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

const OpenAlDevice::Source* OpenAlDevice::find(int voice) const {
    if (voice < 0) return nullptr;
    // A source keeps its voice number after its sound ends, so a match counts only while the
    // source is still busy.
    for (const Source& s : sources_)
        if (s.voice == voice) return busy(s) ? &s : nullptr;
    return nullptr;
}

int OpenAlDevice::Play(int buffer, float gain, float pitch, bool loop) {
    if (buffer < 0 || buffer >= static_cast<int>(buffers_.size()) || pitch <= 0.0f) return -1;
    Source* chosen = nullptr;
    for (Source& s : sources_)
        if (!busy(s)) {
            chosen = &s;
            break;
        }
    // No source is free, so the non-looping one that started first gives way. With a loop started
    // 5th and effects started 8th and 12th, the 8th is cut off. When all are loops, Play returns
    // -1.
    if (!chosen)
        for (Source& s : sources_)
            if (!s.loop && (!chosen || s.started < chosen->started)) chosen = &s;
    if (!chosen) return -1;
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(chosen->id);
    alSourcei(chosen->id, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(buffer)]));
    alSourcef(chosen->id, AL_GAIN, gain);
    alSourcef(chosen->id, AL_PITCH, pitch);
    alSourcei(chosen->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(chosen->id);
    chosen->voice = nextVoice_++;
    chosen->loop = loop;
    chosen->started = ++starts_;
    if (onPlay) onPlay(names_[static_cast<size_t>(buffer)]);
    return chosen->voice;
}

void OpenAlDevice::SetGain(int voice, float gain) {
    if (const Source* s = find(voice)) alSourcef(s->id, AL_GAIN, gain);
}

void OpenAlDevice::Stop(int voice) {
    // Idle sources hold -1, so the test for voice >= 0 keeps Stop(-1) from matching them.
    for (Source& s : sources_)
        if (voice >= 0 && s.voice == voice) {
            alSourceStop(s.id);
            s.voice = -1;
            s.loop = false;
        }
}

bool OpenAlDevice::Playing(int voice) const {
    return find(voice) != nullptr;
}

void OpenAlDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Pausing the device holds the sounds where they are; in the fallback they play on unheard.
    if (pause_ && resume_) {
        (paused ? pause_ : resume_)(device_);
    } else {
        // Without the pause extension the output at least falls silent.
        alListenerf(AL_GAIN, paused ? 0.0f : 1.0f);
    }
}

}  // namespace app
