#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where sounds are played: SDL2_mixer on a real device, a silent recorder in
// tests and when no audio device opens. Used by SoundMixer only.
class AudioOutput {
public:
    using ClipId = std::uint64_t;   // 0: none
    using VoiceId = std::uint64_t;  // 0: none

    virtual ~AudioOutput() = default;

    // Prepares a sound from its file bytes (nullopt: the asset is missing).
    // 0 when it cannot be played.
    virtual ClipId load(const std::string& name, std::optional<std::string_view> bytes) = 0;
    // Length of one play in ms (0 when unknown).
    virtual double lengthMs(ClipId clip) const = 0;
    // Plays the clip `times` times in a row (>= 1); 0 when no voice is free.
    virtual VoiceId start(ClipId clip, int times) = 0;
    // Ends a voice early; its finish is not reported.
    virtual void stop(VoiceId voice) = 0;
    // Global volume 0..1 for every voice, playing or to come.
    virtual void setVolume(double volume) = 0;
    // Reports voices that ended by themselves (called by the host's loop).
    virtual void poll() {}

    // Set by the mixer: called on the game's thread when a voice ends by itself.
    void setFinishedHandler(std::function<void(VoiceId)> f) { finished_ = std::move(f); }

protected:
    void finished(VoiceId v) {
        if (finished_) finished_(v);
    }

private:
    std::function<void(VoiceId)> finished_;
};

}  // namespace platform
