#pragma once

#include <memory>
#include <string>

#include "game/frontend/LiquidComponent.h"
#include "game/frontend/SectionHooks.h"

namespace platform {
class MovieClip;
}

namespace game {

// The base of the player's screens: a card with a title and a close button,
// the landscape layout on frame 1 and the portrait one on frame 2. Every
// addition to the display runs `init`, every removal `dispose`; the close
// button goes back once, however fast it is tapped again.
class PlayerScreen : public LiquidComponent, public SectionHooks {
public:
    explicit PlayerScreen(const std::string& sectionName);
    ~PlayerScreen() override;

    // Input off on the screen and its children, then back to the last section.
    virtual void clicClose();

    // The game object of a button the art fills (see art::screens::Make).
    static std::shared_ptr<platform::MovieClip> makeButton(const std::string& name);

protected:
    // Landscape (width > height): frame 1 fitted into width - 40 by height - 90;
    // portrait: frame 2 fitted into width by height - 90.
    void fitTwoLayouts(int width, int height);
    // Sets the title field `name` from the catalogue key of the same name.
    void setTitle(const std::string& name);
    // The screen's own pause for taps while it changes views (the list fading
    // to a replay): its handlers ignore taps meanwhile. Whether taps reach the
    // screen at all is the application's (see SectionHost).
    void enableInput(bool on) { tapsOn_ = on; }
    bool tapsOn() const { return tapsOn_; }

    // Set-up on every addition; wires the close button.
    virtual void init();
    // On every removal; drops the close button's listener.
    virtual void dispose();

private:
    bool tapsOn_ = true;
    void onAdded();
    void onRemoved();
};

}  // namespace game
