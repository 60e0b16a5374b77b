#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/sound/AudioOutput.h"

namespace platform {

// Sounds through SDL2_mixer. Sounds are decoded from memory once; finished
// voices are noticed on poll(), on the game's thread.
class SdlAudio : public AudioOutput {
public:
    // Opens the default audio device; null (and `error` set) when none opens.
    static std::shared_ptr<SdlAudio> open(std::string* error = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    ClipId load(const std::string& name, std::optional<std::string_view> bytes) override;
    double lengthMs(ClipId clip) const override;
    VoiceId start(ClipId clip, int times) override;
    void stop(VoiceId voice) override;
    void setVolume(double volume) override;
    void poll() override;

    struct Token {};
    explicit SdlAudio(Token);

private:
    struct Clip;
    struct Voice {
        int channel;
        std::uint32_t startCount;
    };
    std::map<ClipId, std::unique_ptr<Clip>> clips_;
    std::map<VoiceId, Voice> voices_;
    std::uint64_t next_ = 0;
    int frequency_ = 44100;
    int channels_ = 2;
    int bytesPerSample_ = 2;
};

}  // namespace platform
