/*
 * Reduces a sound to its asset path and asks the mixer or the asset table for everything else.
 */
#include "platform/sound/Sound.h"

#include "platform/sound/SoundMixer.h"
#include "platform/storage/Assets.h"

namespace platform {

namespace {
// "assets/sounds/beep.wav" and "sounds/beep.wav" give the same key, so both spellings name one
// sound.
std::string assetKey(std::string p) {
    constexpr std::string_view folder = "assets/";
    return p.starts_with(folder) ? p.substr(folder.size()) : p;
}
}  // namespace

Sound::Sound(std::string assetPath) : path_(assetKey(std::move(assetPath))) {}

std::shared_ptr<SoundChannel> Sound::play(int loops) const { return SoundMixer::play(path_, loops); }

double Sound::length() const { return SoundMixer::lengthOf(path_); }

bool Sound::exists() const { return asset(path_).has_value(); }

}  // namespace platform
