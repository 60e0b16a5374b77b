#pragma once

#include <string>

#include "game/sections/PlayerScreen.h"

namespace game {

// The about screen: the game's name, who made and who publishes it, the
// thanks, and the two marks that open the studio's and the publisher's web sites.
class Info : public PlayerScreen {
public:
    // The two outside addresses (settings). An empty publisher address means
    // the root of the game's web host.
    static std::string studioUrl;
    static std::string publisherUrl;
    static constexpr const char* DEFAULT_STUDIO_URL = "http://www.brislan.com/";

    Info();

    void setScreenSize(int width, int height) override;
    // Opens the studio's and the publisher's web site.
    void click1();
    void click2();
    // The address link2 opens.
    static std::string publisherAddress();

protected:
    void init() override;

private:
    void setTexts();
    // The artwork's own thanks text, read once, before any text is set.
    std::string artThanks_;
};

}  // namespace game
