/*
 * Fills the share screen with the link of the riddle held by the model, and passes that link to a
 * site or to the clipboard. The constructor builds the artwork and wires the share buttons once;
 * init rebuilds the link on every set-up and every layout. shareBy and copyToClipboard both use
 * the stored url, so init must have run before either has a link to give.
 */
#include "game/sections/ShareTolvo.h"

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/ShareArt.h"
#include "game/art/Type.h"
#include "game/utils/ShareLinks.h"
#include "platform/input/PointerEvent.h"
#include "platform/system/Alert.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Url.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Callback;
using platform::PointerEvent;
using platform::TextField;

namespace {
platform::TextField* urlField(const platform::Container& screen) {
    auto* clip = screen.child<platform::Container>("bClipboard");
    return clip ? clip->child<TextField>("tolvoUrl") : nullptr;
}
}  // namespace

ShareTolvo::ShareTolvo() : PlayerScreen("shareTolvo") {
    art::share::buildShareTolvo(*this, &PlayerScreen::makeButton);
    // Wired once, for the screen's whole life.
    for (const char* name : art::share::BUTTONS) {
        if (auto* b = getChildByName(name)) {
            // The handler captures its own string, which tells shareBy which button was tapped.
            const std::string button = name;
            b->addListener(PointerEvent::CLICK, Callback::keyed(this, name, [this, button] { shareBy(button); }));
        }
    }
    // The size is read here, before init makes the field's current format its default. Read later,
    // it could be a size already shrunk for a long link.
    if (auto* field = urlField(*this)) urlSize_ = field->defaultTextFormat().size.value_or(urlSize_);
    if (auto* copy = child<platform::MovieClip>("bClipboard")) {
        copy->setButtonMode(true);
        copy->setUseHandCursor(true);
        // With the children out of pointer handling, a tap on the link text counts as a tap on the
        // clip.
        copy->setMouseChildren(false);
        copy->addEventListener(PointerEvent::CLICK, this, &ShareTolvo::copyToClipboard);
    }
}

void ShareTolvo::setScreenSize(int width, int height) {
    fitTwoLayouts(width, height);
    // The layout may have changed frames, so the title and the link are filled in again.
    init();
}

void ShareTolvo::init() {
    setTitle("shareTitle");
    url = ShareLinks::shareLink(Data::data ? Data::data->tolvoBeingShared : std::string());
    if (auto* field = urlField(*this)) {
        // The artwork's look survives the new text.
        field->setDefaultTextFormat(field->getTextFormat());
        art::setFittedText(*field, url, urlSize_, 11);
        art::centerTextOn(*field, 0);
    }
    PlayerScreen::init();
}

void ShareTolvo::shareBy(const std::string& button) {
    const auto* site = ShareLinks::siteOf(button);
    // A name that matches no site does nothing.
    if (!site) return;
    // A share the system could not hand on is no share.
    if (!platform::openUrl(ShareLinks::address(*site, url))) return;
    auto* d = Data::data.get();
    if (!d) return;
    // A site that is not counted leaves the counter alone but is still reported below.
    if (site->counted) d->setSharedTolvo(Data::addCounter(d->sharedTolvo(), 1));
    d->trackEvent("share/" + site->label);
}

void ShareTolvo::copyToClipboard() {
    auto& clipboard = platform::Clipboard::current();
    clipboard.clear();
    // "Copied" only when other programs can paste it.
    if (!clipboard.setText(url)) return;
    // Where alerts are not supported the link is still copied, just without a message.
    if (platform::Alert::isSupported()) platform::Alert::showAlert(Copies::getCopy("copiedToClipboard"), "Tolvo!", {"OK"});
}

}  // namespace game
