#pragma once

#include <string>

#include "game/sections/PlayerScreen.h"

namespace game {

// Shows the link of the riddle whose share code the model holds, hands it to
// twelve social sites or a new e-mail, and copies it to the clipboard.
class ShareTolvo : public PlayerScreen {
public:
    ShareTolvo();

    void setScreenSize(int width, int height) override;
    // Opens the address of a share button and, once the system has taken
    // it, counts the share (all but Twitter) and reports it.
    void shareBy(const std::string& button);
    // Says "Copied" only when the clipboard took the link.
    void copyToClipboard();

    // The share link, rebuilt at every set-up.
    std::string url;

protected:
    void init() override;

private:
    // The link's type size in the artwork; longer links shrink from it.
    double urlSize_ = 22;
};

}  // namespace game
