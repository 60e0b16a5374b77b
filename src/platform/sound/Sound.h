#pragma once

#include <memory>
#include <string>

#include "platform/sound/SoundChannel.h"

namespace platform {

// A sound of the game's assets ("sounds/beep.wav" under assets/, WAV or Ogg).
// Cheap to make and to keep at class level: it holds only its path; the
// decoded sound is kept once per path by the mixer, made on first play.
class Sound {
public:
    explicit Sound(std::string assetPath);

    // Plays from the start, `loops` times in all (0 or 1: once). Always gives
    // a channel; one that is not playing when the sound cannot be played
    // (missing or unreadable asset, no voice free).
    std::shared_ptr<SoundChannel> play(int loops = 1) const;

    // Length of one play in ms (0 when unknown).
    double length() const;
    // Whether the asset exists.
    bool exists() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace platform
