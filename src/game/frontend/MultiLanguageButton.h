#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/sound/Sound.h"

namespace platform {
class PointerEvent;
}

namespace game {

// The generic button: one caption frame per language (frame = language index
// + 1), an optional backing `base` whose frames "_up", "_over" and "_down"
// follow the pointer, and one shared click sound on every tap.
class MultiLanguageButton : public platform::MovieClip {
public:
    static constexpr const char* BEEP_ASSET = "sounds/beep.wav";
    // The one click sound of the game, made by whoever plays it first.
    static std::shared_ptr<platform::Sound> beep;
    static void playBeep();

    explicit MultiLanguageButton(int totalFrames = 1);

    void enable();
    void disable();
    bool enabled() const { return enabled_; }

    // Owners that want a silent button switch the click off; enable() keeps it off.
    void setSilent(bool on);
    bool silent() const { return silent_; }

    // Plays the click.
    void bip();

protected:
    platform::MovieClip* base() const;

private:
    void onAdded();
    void onOver();
    void onOut();
    void onDown();
    void onUp();
    void onClick();
    void setBase(const char* label);

    bool enabled_ = false;
    bool silent_ = false;
};

}  // namespace game
