/*
 * Shows the cards of a new riddle with its subcategory and answer, and sends them to the server
 * once the player accepts. init fills the texts, resets the publishing state and copies the card
 * list, so it has to run before a publish. Control then follows the panel name: Confirm leads to
 * Saving, and Saving to Published or Error, from which a retry goes back to Saving. The click
 * handlers test that name before acting. A token, raised for each new attempt, ties a server
 * answer to the attempt it belongs to.
 */
#include "game/sections/create/CreateStep3.h"

#include <algorithm>

#include "game/Constants.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/CreatedCard.h"
#include "game/art/CreateArt.h"
#include "game/art/Type.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/create/MiniCard.h"
#include "riddle/PublishDocument.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"
#include "platform/net/RemotingConnection.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;
using platform::TextField;
using platform::Tweener;
using riddle::PublishDocument;

namespace {


std::shared_ptr<MultiLanguageButton> captioned(const char* name) {
    auto b = std::make_shared<MultiLanguageButton>();
    art::create::buttonLook(*b, name);
    return b;
}

// Gives an empty string when there is no model, a choice is unset or an index lies outside the
// lists, so the title then starts with the bare ": ".
std::string subcategoryName() {
    if (!Data::data) return {};
    const auto& data = *Data::data;
    if (!data.newCategory || !data.newSubcategory) return {};
    const auto& subs = data.subcategoryArray();
    const int c = *data.newCategory, s = *data.newSubcategory;
    if (c < 0 || s < 0 || static_cast<std::size_t>(c) >= subs.size() ||
        static_cast<std::size_t>(s) >= subs[static_cast<std::size_t>(c)].size())
        return {};
    return subs[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)].name;
}

}  // namespace

CreateStep3::CreateStep3() : LiquidComponent(2) {
    setName("step3");
    auto accept = captioned("bAccept");
    auto cancel = captioned("bCancel");
    auto share = captioned("bShare");
    auto fresh = captioned("bNew");
    auto retry = captioned("bRetry");
    // Must come before the lookups below, which find their targets by name in the built artwork.
    // The local shared pointers end with the constructor, so the raw button pointers kept here
    // rely on the display tree to own the buttons.
    art::create::buildStep3(*this, {accept, cancel, share, fresh, retry});
    bAccept = accept.get();
    bCancel = cancel.get();
    bShare = share.get();
    bNew = fresh.get();
    bRetry = retry.get();
    background = getChildByName("background");
    titleBoxBg = getChildByName("titleBoxBg");
    titleBox = child<TextField>("titleBox");
    cards = child<platform::Sprite>("cards");
    panels = child<platform::Sprite>("panels");
    tolvoConfirm = panels->child<MovieClip>("tolvoConfirm");
    tolvoSaving = panels->child<MovieClip>("tolvoSaving");
    tolvoPublished = panels->child<MovieClip>("tolvoPublished");
    tolvoError = panels->child<MovieClip>("tolvoError");
    addEventListener(Event::REMOVED_FROM_STAGE, this, &CreateStep3::dispose);
}

CreateStep3::~CreateStep3() = default;

void CreateStep3::init() {
    // Small screens show the step smaller: their title is set larger.
    art::setFittedText(*titleBox, subcategoryName() + ": " + (Data::data ? Data::data->newSolution() : ""),
                       onSmallScreen ? 40 : 26, 14);
    titleBoxBg->setHeight(onSmallScreen ? 72 : 58);
    // Measured after the text is fitted, since the box follows the final text width up to the
    // maximum.
    titleBoxBg->setWidth(std::min(art::create::TITLE_MAX_WIDTH, titleBox->textWidth() + art::create::TITLE_PADDING));
    auto text = [](MovieClip* panel, const std::string& t) {
        if (auto* box = panel->child<TextField>("box")) box->setText(t);
    };
    text(tolvoConfirm, Copies::getCopy("create3Title"));
    text(tolvoPublished, Copies::getCopy("create3Published"));
    text(tolvoSaving, Copies::getCopy("create3Saving"));
    text(tolvoError, Copies::getCopy("errorMessages", ERROR_MESSAGE));
    panels->setCacheAsBitmap(true);
    wire(true);
    // A new review: answers of an earlier publish no longer change the panel.
    ++token_;
    // Cleared here because an answer with an old token returns before it reaches the line that
    // would clear it.
    callOut_ = false;
    // Without this, a pause begun before a new init could cut the next one short: accept at 0 s,
    // init at 1 s and accept again at 1.5 s would publish at 2 s, after half a second.
    tweens().killDelayedCallsTo(this, &CreateStep3::savingPauseEnded);
    showPanel("Confirm");
    initCards();
}

void CreateStep3::wire(bool on) {
    struct Wiring {
        MultiLanguageButton* button;
        void (CreateStep3::*fn)();
    };
    const Wiring wiring[] = {{bAccept, &CreateStep3::clicPublish}, {bRetry, &CreateStep3::clicPublish},
                             {bCancel, &CreateStep3::clicCancel},  {bShare, &CreateStep3::clicShare},
                             {bNew, &CreateStep3::clicNew}};
    for (const auto& w : wiring) {
        if (on)
            w.button->addEventListener(PointerEvent::CLICK, this, w.fn);
        else
            w.button->removeEventListener(PointerEvent::CLICK, this, w.fn);
    }
}

void CreateStep3::initCards() {
    // Copies the list but shares the cards: later additions to or removals from createdCards leave
    // the review as it is, while a change inside a card would show in what is published.
    reviewCards = Data::data ? Data::data->createdCards : std::vector<std::shared_ptr<CreatedCard>>{};
    cards->removeChildren();
    for (std::size_t i = 0; i < reviewCards.size(); ++i) {
        const auto& card = reviewCards[i];
        auto mini = std::make_shared<MiniCard>();
        mini->pos = card->number;
        if (card->thumbnail) {
            auto bitmap = std::make_shared<platform::Bitmap>(card->thumbnail, true);
            bitmap->setPosition(card->thumbnailOffset.x, card->thumbnailOffset.y);
            mini->creatingGraphics()->addChild(bitmap);
        }
        mini->setScale(0.7);
        mini->setX(210.0 * static_cast<double>(i));
        mini->setRotation(-10 + 20 * platform::Random::main().next());
        mini->setMouseEnabled(false);
        mini->setMouseChildren(false);
        cards->addChild(mini);
    }
    // Keeps the row centred for every count, as the card positions average 7. One card gives x =
    // 7; four give -308, and with steps of 210 the cards stand at -308, -98, 112 and 322.
    cards->setX(112 - 105 * static_cast<double>(reviewCards.size()));
}

// The name is also the state that the handlers and current() test. It must match a child called
// "tolvo" plus the name, or no panel is visible.
void CreateStep3::showPanel(const std::string& name) {
    panel_ = name;
    for (const auto& child : panels->children()) child->setVisible(child->name() == "tolvo" + name);
}

void CreateStep3::setScreenSize(int width, int height) {
    const int frame = onSmallScreen ? 2 : 1;
    gotoAndStop(frame);
    for (auto* p : {tolvoConfirm, tolvoSaving, tolvoPublished, tolvoError}) p->gotoAndStop(frame);
    titleBoxBg->setY(background->y() + 3);
    titleBox->setY(background->y() + 13);
    // A square window counts as upright: 800 by 600 passes 750 by 500, while 600 by 600 passes 590
    // by 500.
    if (width > height)
        reduceIfNeeded(width - 50, height - 100);
    else
        reduceIfNeeded(width - 10, height - 100);
}

// --- publishing ---

void CreateStep3::clicPublish() {
    // One publish at a time: the Saving panel has no buttons.
    if (panel_ == "Saving") return;
    showPanel("Saving");
    ++token_;
    tweens().delayedCall(SAVING_PAUSE, this, &CreateStep3::savingPauseEnded);
}

void CreateStep3::savingPauseEnded() {
    if (panel_ == "Saving") startPublish();
}

std::string CreateStep3::publishText() const {
    PublishDocument doc;
    if (Data::data) {
        const auto& data = *Data::data;
        // An unset choice becomes -1, fails the range tests below and leaves the document's field
        // at its default.
        const int c = data.newCategory.value_or(-1), s = data.newSubcategory.value_or(-1);
        const auto& cats = data.categoryArray();
        const auto& subs = data.subcategoryArray();
        if (c >= 0 && static_cast<std::size_t>(c) < cats.size()) doc.category = cats[static_cast<std::size_t>(c)].id;
        if (c >= 0 && s >= 0 && static_cast<std::size_t>(c) < subs.size() &&
            static_cast<std::size_t>(s) < subs[static_cast<std::size_t>(c)].size())
            doc.subcategory = subs[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)].id;
        doc.solution = PublishDocument::cleanAnswer(data.newSolution());
        doc.language = Constants::lanArray[static_cast<std::size_t>(std::clamp(data.lan, 0, Constants::LANGUAGE_COUNT - 1))];
    }
    doc.drawing = riddle::PackedDrawing::pack(CreatedCard::drawingOf(reviewCards));
    return doc.text();
}

void CreateStep3::startPublish() {
    const auto token = token_;
    // A missing model also gives a null gateway, so the test below stops before it reads
    // Data::data.
    auto gateway = Data::data ? Data::data->gateway : nullptr;
    // Nothing to send the riddle with, or nothing worth sending: the Error panel.
    if (!gateway || reviewCards.empty() || PublishDocument::blank(PublishDocument::cleanAnswer(Data::data->newSolution()))) {
        onPublishError(token, {{"description", "nothing to publish with"}});
        return;
    }
    // Set before the call, so that an answer arriving during the call itself could still clear it.
    callOut_ = true;
    gateway->call(
        riddle::RemoteMethods::PUT_TOLVO, nlohmann::json::array({publishText()}), this,
        [this, token](const nlohmann::json& r) { onPublish(token, r); },
        [this, token](const nlohmann::json& f) { onPublishError(token, f); });
}

// The token rejects answers from before a new init or attempt; the panel test rejects a second
// answer once the first has moved the panel on.
bool CreateStep3::current(std::uint64_t token) const { return token == token_ && panel_ == "Saving"; }

void CreateStep3::onPublish(std::uint64_t token, const nlohmann::json& result) {
    // A success whose content can't be read also ends up empty and is handled as a refusal.
    const auto published =
        platform::isSuccess(result) ? PublishDocument::readResult(result) : std::nullopt;
    // A riddle the server took is the player's, even when the answer comes late.
    if (published && Data::data) Data::data->addCreatedTolvo(published->id);
    if (!current(token)) return;
    callOut_ = false;
    if (!published) {
        platform::trace("put_tolvo refused: " + result.dump());
        showPanel("Error");
        return;
    }
    // Stored before the panel changes, because clicShare reads tolvoShare as soon as Published is
    // in view.
    tolvoId = published->id;
    tolvoShare = published->share;
    showPanel("Published");
}

void CreateStep3::onPublishError(std::uint64_t token, const nlohmann::json& fault) {
    // Traced ahead of the token test, so late faults are logged too.
    platform::trace("put_tolvo fault: " + fault.dump());
    if (!current(token)) return;
    callOut_ = false;
    showPanel("Error");
}

void CreateStep3::clicCancel() {
    if (panel_ != "Confirm") return;
    dispatchEvent(CANCEL_PUBLISH);
}

void CreateStep3::clicShare() {
    if (panel_ != "Published") return;
    // Set before the section changes, so the value is in place when "shareTolvo" is requested.
    if (Data::data) Data::data->tolvoBeingShared = tolvoShare;
    if (auto* h = host()) h->putSection("shareTolvo");
}

void CreateStep3::clicNew() {
    if (panel_ != "Published") return;
    dispatchEvent(Event::COMPLETE);
}

// With a call out, the token and the Saving panel stay as they are, so its answer still counts as
// current and moves the panel to Published or Error while the step is off the stage.
void CreateStep3::dispose() {
    // Leaving during the pause sends nothing; a call already out still ends.
    if (panel_ == "Saving" && !callOut_) {
        ++token_;
        tweens().killDelayedCallsTo(this, &CreateStep3::savingPauseEnded);
        showPanel("Confirm");
    }
}

}  // namespace game
