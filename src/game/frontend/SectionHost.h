#pragma once

#include <memory>
#include <string>

namespace platform {
class Container;
class DisplayObject;
class NumberFormat;
}  // namespace platform

namespace game {

class InteractiveTutorial;
class LiquidComponent;

// What a screen may ask of the application that shows it: navigation, the
// tutorial bubble, the shared count format, the screen's virtual size and the
// display root's services (the pop-up layer, the lift for the on-screen
// keyboard). No screen touches the display root but through this.
// The main class implements it; a test can hand a screen a small fake.
class SectionHost {
public:
    virtual ~SectionHost() = default;

    virtual void putSection(const std::string& name, bool now = false) = 0;
    virtual void backToLastSection() = 0;
    virtual void goToLanguageScreen() = 0;
    // Clears the player's data (the settings screen's reset).
    virtual void resetData() = 0;
    // Readies the create section for a new riddle (the main menu's Create).
    virtual void restartCreate() = 0;

    // The one tutorial bubble, lent to the section on screen (null for any
    // other) and given back by it; it is taken back when that section leaves.
    virtual std::shared_ptr<InteractiveTutorial> getTutorial(const LiquidComponent& borrower) = 0;
    virtual void removeTutorial(const LiquidComponent& borrower) = 0;
    // A control of the header or of the filter bar that the tutorial points
    // at, by name ("headerDecoration", "cHintPoints", "f1", "fSafe"); null when there is none.
    virtual platform::DisplayObject* headerControl(const std::string& name) {
        (void)name;
        return nullptr;
    }

    // The format of every count on screen.
    virtual const platform::NumberFormat& numberFormat() const = 0;
    // Virtual screen size of the last layout.
    virtual double screenWidth() const = 0;
    virtual double screenHeight() const = 0;

    // Shows or hides the studio's small logo at the bottom of the backdrop
    // (a screen whose panels sit over it hides it while it shows).
    virtual void showStudioLogo(bool on) { (void)on; }

    // The layer pop-ups (drop-down lists, the palette, the filter list, their
    // covers) go on: above the sections and the header, in the units of the
    // display root. Null when the application has none.
    virtual platform::Container* overlayLayer() { return nullptr; }
    // Lifts the whole display `dy` stage pixels, so the on-screen keyboard
    // leaves the answer field in view; 0 puts it back.
    virtual void liftForKeyboard(double dy) { (void)dy; }
};

}  // namespace game
