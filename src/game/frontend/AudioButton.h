#pragma once

#include "platform/display/MovieClip.h"

namespace game {

// The sound switch of the settings: frame 1 sound on, frame 2 off; its `base` takes the taps.
class AudioButton : public platform::MovieClip {
public:
    AudioButton();

private:
    void onAdded();
    void onTap();
    void showState();
};

}  // namespace game
