/*
 * Fills the about screen's text fields from the copy catalogue and opens a web address for each of
 * its two links. The texts are written both on set-up and on every change of screen size.
 */
#include "game/sections/Info.h"

#include "game/Copies.h"
#include "game/art/PlayerScreensArt.h"
#include "game/utils/ShareLinks.h"
#include "platform/input/PointerEvent.h"
#include "platform/system/Url.h"
#include "platform/text/TextField.h"

namespace game {

using platform::PointerEvent;
using platform::TextField;

std::string Info::studioUrl = Info::DEFAULT_STUDIO_URL;
std::string Info::publisherUrl;

Info::Info() : PlayerScreen("info") {
    art::screens::buildInfo(*this, &PlayerScreen::makeButton);
    // Read here because setTexts() writes over this same field, after which the artwork's wording
    // would be gone.
    if (auto* text = child<platform::MovieClip>("gameInfoText"))
        if (auto* thanks = text->child<TextField>("tThanks")) artThanks_ = thanks->text();
    if (auto* l = getChildByName("link1")) l->addEventListener(PointerEvent::CLICK, this, &Info::click1);
    if (auto* l = getChildByName("link2")) l->addEventListener(PointerEvent::CLICK, this, &Info::click2);
}

void Info::setScreenSize(int width, int height) {
    fitTwoLayouts(width, height);
    // The frame is chosen before the texts are written, so that they go into the layout now in
    // use.
    if (auto* text = child<platform::MovieClip>("gameInfoText")) text->gotoAndStop(currentFrame());
    setTexts();
}

void Info::init() {
    setTitle("infoTitle");
    setTexts();
    PlayerScreen::init();
}

void Info::setTexts() {
    auto* text = child<platform::MovieClip>("gameInfoText");
    if (!text) return;
    auto set = [text](const char* name, const std::string& value) {
        if (auto* f = text->child<TextField>(name)) f->setText(value);
    };
    set("tAbout", "TOLVO!");
    set("tDeveloped", Copies::getCopy("developedBy"));
    set("tPublished", Copies::getCopy("publishedBy"));
    // Composed afresh each time, so it never grows: the catalogue's words in
    // the player's language, the artwork's own where the catalogue has none.
    std::string whom = Copies::getCopy("thanksWhom");
    // A missing entry is known by comparing the copy with the catalogue's own not-found text for
    // that key.
    if (whom == Copies::notFound("thanksWhom")) whom = artThanks_;
    set("tThanks", Copies::getCopy("thanks") + "  " + whom);
}

// Worked out at each click, so a changed setting counts from the next one. A publisherUrl that is
// set is used as it stands and must bring its own scheme.
std::string Info::publisherAddress() {
    return publisherUrl.empty() ? "http://" + ShareLinks::gameWebHost() + "/" : publisherUrl;
}

void Info::click1() { platform::openUrl(studioUrl); }
void Info::click2() { platform::openUrl(publisherAddress()); }

}  // namespace game
