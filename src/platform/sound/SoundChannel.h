#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/sound/AudioOutput.h"

namespace platform {

// One playing instance of a sound. Dropping it does not stop the sound.
class SoundChannel : public EventDispatcher {
public:
    // Sent once when the sound has played all its loops (not after stop()).
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    // Made by Sound::play; voice 0 is a channel that never played.
    SoundChannel(std::string sound, AudioOutput::VoiceId voice);

    // Stops the sound now; no SOUND_COMPLETE follows. Safe to call twice.
    void stop();
    bool playing() const { return voice_ != 0; }
    const std::string& sound() const { return sound_; }

    // Mixer side: the voice ended by itself.
    void finishedPlaying();

private:
    std::string sound_;
    AudioOutput::VoiceId voice_;
};

}  // namespace platform
