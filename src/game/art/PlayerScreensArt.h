#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/art/Shapes.h"
#include "platform/display/MovieClip.h"

// The player's screens: statistics, trophies, settings and about, and the
// white card with a title and a close button that they, the share screen and
// the own riddles screen stand on. The screen's clip shows the landscape
// layout on frame 1 and the portrait layout on frame 2.
namespace game::art::screens {

// The game object of a placed child, made by the screen's own class: the art
// fills a button it gets back with its look, and only places the other parts
// (named in each builder's comment).
using Make = std::function<std::shared_ptr<platform::MovieClip>(const std::string& name)>;

// A card's size in each layout; the portrait one may equal the landscape one.
struct CardSize {
    double w, h;
};

// The cards sit this far below the screen's middle, clear of the header bar.
inline constexpr double CARD_DROP = 30;

// `background` (one shape per frame), the title field `titleName` and the
// close button `bClose` (made by `make`) at the card's top right corner.
void buildFrame(platform::MovieClip& screen, const std::string& titleName, CardSize wide, CardSize tall,
                const Make& make);
// The top edge of a card of height h.
inline double cardTop(double h) { return -h / 2 + CARD_DROP; }

// Places `child` on both frames at the two positions.
void placeTwice(platform::MovieClip& screen, const std::shared_ptr<platform::DisplayObject>& child, Point wide,
                Point tall);

// stat0..stat7 and val0..val7.
void buildStats(platform::MovieClip& screen, const Make& make);
// trophy0..trophy8 and check0..check8 (frame 1 open, frame 2 ticked).
void buildTrophies(platform::MovieClip& screen, const Make& make);
// userOptions0..2, btnAudio (placed only), bReset, bLeft, bRight, bgNumber;
// one layout for both orientations.
void buildUserOptions(platform::MovieClip& screen, const Make& make);
// gameInfoText (a two-frame clip with tAbout, tDeveloped, tPublished and
// tThanks, whose text the artwork sets) and the link areas link1 (the studio's
// mark) and link2 (the publisher's).
void buildInfo(platform::MovieClip& screen, const Make& make);

// A chevron pointing left (or right), for the arrow buttons.
void chevron(Graphics& g, double cx, double cy, double s, Color c, bool right);

}  // namespace game::art::screens
