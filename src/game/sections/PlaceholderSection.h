#pragma once

#include <string>

#include "game/frontend/LiquidComponent.h"
#include "game/frontend/SectionHooks.h"

namespace game {

// Stands in for a section that is still to be built: a card with the
// section's title, centred on the screen, with a close button on the screens
// that go back. It has the section hooks and the few operations the main class
// calls, so navigation, history, the back key and the extra bars work end to end.
class PlaceholderSection : public LiquidComponent, public SectionHooks {
public:
    struct Options {
        std::string titleKey;    // catalogue key of the title
        bool closable = false;   // a close button that goes back
        std::string onEntry;     // event sent on every entry ("showFilters", "showCreate")
        bool soundSwitch = false;  // shows the sound switch (settings)
    };

    PlaceholderSection(std::string sectionName, Options options);

    const std::string& sectionName() const { return sectionName_; }

    // The create section's entry points.
    void restart();
    void showStep1fromStep2();
    int restarts = 0;
    int step1Returns = 0;

    // What the hooks saw (tests read these).
    int beforeTweeningCalls = 0;
    int afterTweeningInCalls = 0;
    int afterTweeningOutCalls = 0;
    void beforeTweening() override { ++beforeTweeningCalls; }
    void afterTweeningIn() override { ++afterTweeningInCalls; }
    void afterTweeningOut() override { ++afterTweeningOutCalls; }

    void setScreenSize(int width, int height) override;

private:
    void init();
    void dispose();
    void clicClose();

    std::string sectionName_;
    Options options_;
};

}  // namespace game
