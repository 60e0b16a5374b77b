#pragma once

#include "platform/display/MovieClip.h"

namespace game {

// One button of the language screen: its own frame follows the current
// language; `lanLabel`, `flag` (a frame per language) and the backing `base`
// are optional children set up by the screen.
class LanguageButton : public platform::MovieClip {
public:
    explicit LanguageButton(int totalFrames = 1);

    void enable();
    void disable();
    bool enabled() const { return enabled_; }

private:
    platform::MovieClip* base() const;
    void setBase(const char* label);
    void onAdded();
    void onOver();
    void onOut();
    void onDown();
    void onUp();
    bool enabled_ = false;
};

}  // namespace game
