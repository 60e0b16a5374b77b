/*
 * Turns a voice's end into at most one event: stop() and finishedPlaying() both act only while
 * voice_ is nonzero.
 */
#include "platform/sound/SoundChannel.h"

#include "platform/sound/SoundMixer.h"

namespace platform {

SoundChannel::SoundChannel(std::string sound, AudioOutput::VoiceId voice) : sound_(std::move(sound)), voice_(voice) {}

void SoundChannel::stop() {
    if (!voice_) return;
    auto v = voice_;
    voice_ = 0;
    SoundMixer::stopVoice(v);
}

void SoundChannel::finishedPlaying() {
    if (!voice_) return;
    // Cleared before the event, so listeners already see playing() as false.
    voice_ = 0;
    dispatchEvent(SOUND_COMPLETE);
}

}  // namespace platform
