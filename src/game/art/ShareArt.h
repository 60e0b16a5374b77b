#pragma once

#include "game/art/PlayerScreensArt.h"

// The share screen: the riddle's link in a field that copies it, and twelve
// round buttons, each with a sign of its site drawn in the game's own strokes.
namespace game::art::share {

// The buttons' names, in the screen's order.
inline constexpr const char* BUTTONS[12] = {"bFacebook", "bTwitter", "bEmail",  "bTumblr", "bStumble",   "bGoogle",
                                            "bDigg",     "bBebo",    "bOrkut",  "bReddit", "bDelicious", "bMyspace"};

// The frame of art::screens with `shareTitle`, the twelve buttons (made by
// `make`, filled here) and `bClipboard`, a clip holding the text field `tolvoUrl`.
void buildShareTolvo(platform::MovieClip& screen, const screens::Make& make);

}  // namespace game::art::share
