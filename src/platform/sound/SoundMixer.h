#pragma once

#include <memory>
#include <string>

#include "platform/sound/AudioOutput.h"
#include "platform/sound/SoundChannel.h"

namespace platform {

// Global sound state: the volume that governs every sound, and the output
// sounds go to. Until a host installs one, a silent recorder stands in.
class SoundMixer {
public:
    // 0 (mute) .. 1; values outside are clamped, NaN is ignored.
    static void setVolume(double volume);
    static double volume();

    // --- host side ---
    // Installs `out` (null: a fresh silent output) and forgets sounds
    // prepared for the previous one. Channels still playing are stopped.
    static void install(std::shared_ptr<AudioOutput> out);
    static AudioOutput& output();
    // Delivers completions of the output (once per host loop step).
    static void poll();
    // Whether a voice is playing (its end is only seen by polling).
    static bool playing();
    // A silent output, volume 1.
    static void reset();

    // --- used by Sound and SoundChannel ---
    static std::shared_ptr<SoundChannel> play(const std::string& path, int loops);
    static double lengthOf(const std::string& path);
    static void stopVoice(AudioOutput::VoiceId voice);
};

}  // namespace platform
