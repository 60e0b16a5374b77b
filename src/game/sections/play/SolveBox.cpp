/*
 * Runs the answer panel for one riddle at a time: it judges typed answers, sells hints and ends
 * the riddle by a solve, a pass or a report. init opens a round, and taps or the Enter key then
 * act only while canAct holds. A solve, pass or report sets resolved_ and dispatches an event,
 * after which the panel stays inert until init runs again. The match badge and the hint bubble sit
 * in the parent while shown, so their positions are worked out in the parent's space and they must
 * be removed separately from the panel.
 */
#include "game/sections/play/SolveBox.h"

#include <algorithm>
#include <cmath>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/SectionHost.h"
#include "game/utils/StringUtils.h"
#include "platform/core/Random.h"
#include "platform/core/Utf8.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/DrawingString.h"

namespace game {

using platform::Event;
using platform::KeyEvent;
using platform::MovieClip;
using platform::PointerEvent;
using platform::Prop;
using platform::SoftKeyboard;
using platform::Stage;
using platform::TextField;
using platform::Tweener;

// Shared by all panels and empty until first needed; playSound creates each one on its first play
// and keeps it.
std::shared_ptr<platform::Sound> SolveBox::goodAudio;
std::shared_ptr<platform::Sound> SolveBox::badAudio1;
std::shared_ptr<platform::Sound> SolveBox::badAudio2;
std::shared_ptr<platform::Sound> SolveBox::badAudio3;

namespace {

void playSound(std::shared_ptr<platform::Sound>& sound, const char* asset) {
    if (!sound) sound = std::make_shared<platform::Sound>(asset);
    sound->play();
}

// Clamped because the result is used as an index into the per-language tables.
int language() { return Data::data ? std::clamp(Data::data->lan, 0, Constants::LANGUAGE_COUNT - 1) : 0; }

// Gives an empty node when there is no Data. Reading a child of an empty pugixml node yields empty
// text, so callers can chain on it.
pugi::xml_node riddle() { return Data::data ? Data::data->currTolvoNode() : pugi::xml_node(); }

}  // namespace

SolveBox::SolveBox() {
    addEventListener(Event::ADDED_TO_STAGE, this, &SolveBox::onAdded);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &SolveBox::onRemoved);
}

// The stage and the keyboard can outlive the panel, so their listeners on it have to go with it.
SolveBox::~SolveBox() { listenToStage(false); }

art::play::AnswerButtons SolveBox::makeButtons() {
    auto make = [] { return std::make_shared<MultiLanguageButton>(); };
    return {.ok = make(), .hint = make(), .pass = make(), .report = make(), .share = make()};
}

// Must run after the artwork is built, since it finds the children by name. A child that is not
// there leaves its pointer null, which is why the uses below check before touching one.
void SolveBox::bindArtwork() {
    inputBox = child<TextField>("inputBox");
    categoryBox = child<TextField>("categoryBox");
    bOk = child<MultiLanguageButton>("bOk");
    bHint = child<MultiLanguageButton>("bHint");
    bPass = child<MultiLanguageButton>("bPass");
    bReport = child<MultiLanguageButton>("bReport");
    bShare = child<MultiLanguageButton>("bShare");
    background = child<MovieClip>("background");
    matchBox = std::dynamic_pointer_cast<MovieClip>(childByName("matchBox"));
    hintBox = std::dynamic_pointer_cast<MovieClip>(childByName("hintBox"));

    if (bReport) bReport->addEventListener(PointerEvent::CLICK, this, &SolveBox::clicReport);
    if (bPass) bPass->addEventListener(PointerEvent::CLICK, this, &SolveBox::clicPass);
    if (bOk) {
        bOk->addEventListener(PointerEvent::CLICK, this, &SolveBox::clicOk);
        // The panel plays its own sounds for an answer.
        bOk->setSilent(true);
    }
    if (bHint) bHint->addEventListener(PointerEvent::CLICK, this, &SolveBox::clicHint);
    if (inputBox) inputBox->addEventListener(PointerEvent::CLICK, this, &SolveBox::clicInput);
    if (matchBox) {
        // Its alpha fades it as a whole.
        matchBox->setBlendMode(platform::BlendMode::Layer);
        matchBox->setMouseEnabled(false);
        matchBox->setMouseChildren(false);
        removeChild(matchBox.get());
    }
    // The bubble lives in the panel's parent, above the panel.
    if (hintBox) removeChild(hintBox.get());
    if (bShare) bShare->setVisible(false);
}

// The answer field's backdrop: check puts it on frame 2 after a miss, and typing, solving or a new
// round brings back frame 1.
MovieClip* SolveBox::space() const { return background ? background->child<MovieClip>("space") : nullptr; }

// Empty defaults for the sized panels to override; check and clicHint call some of these without
// knowing which layout is in use.
void SolveBox::setScreenSize(int, int) {}
void SolveBox::placeHint() {}
void SolveBox::animHand() {}
void SolveBox::hideHand() {}
void SolveBox::showSolveHand() {}

platform::Rect SolveBox::backgroundBounds() const {
    if (!background) return {};
    return background->getBounds(this);
}

// A panel that has sent its outcome is on its way out: it waits for the
// section to prepare it for the next riddle rather than taking answers again.
void SolveBox::onAdded() {
    if (!resolved_) init();
}

// At levels 1 to 3 the button is simply enabled again. At level 4 the label is reapplied instead,
// which keeps it dimmed and closed to taps.
void SolveBox::hintBack() {
    if (!bHint) return;
    if (hintLevel >= 1 && hintLevel < MAX_HINT_LEVEL)
        bHint->enable();
    else
        labelHintButton();
}

void SolveBox::init() {
    resolved_ = false;
    hintLevel = 1;
    if (auto* s = space()) s->gotoAndStop(1);
    labelHintButton();
    if (hintBox) hintBox->setVisible(false);
    if (auto* hand = getChildByName("hand")) hand->setVisible(false);
    if (matchBox) {
        if (auto* t = matchBox->child<TextField>("percentBox")) t->setText("0%");
        // The fade is stopped before the badge is hidden and removed, or a tween left from the
        // last riddle would go on changing it.
        tweens().killTweensOf(matchBox.get());
        matchBox->setAlpha(0);
        takeOut(matchBox.get());
    }
    // The bubble joins the parent now but stays hidden until clicHint sells the first hint.
    if (hintBox)
        if (auto* p = parent()) p->addChild(hintBox);
    if (inputBox) inputBox->setText(Copies::getCopy("defaultInputSolve"));
    if (categoryBox) {
        // A node here means Data exists, so it is used below without a check. If the id cannot be
        // read or has no name, the box keeps the text it had.
        if (auto node = riddle()) {
            if (auto id = riddle::DrawingString::readInt(node.child("subcategory").text().as_string())) {
                const std::string name = Data::data->getNameOfSubCategoryById(*id);
                if (!name.empty()) categoryBox->setText(StringUtils::toLowerCase(name));
            }
        }
    }
    listenToStage(true);
}

// Drops the old listeners before adding new ones, so repeated calls from init never double them.
// It detaches from the remembered stage and keyboard rather than from stage(), which may be null
// by then; the weak references cover the case where either is already gone.
void SolveBox::listenToStage(bool on) {
    if (auto pin = listenedStage_.pin()) {
        auto* s = static_cast<Stage*>(pin.get());
        s->removeEventListener(KeyEvent::KEY_DOWN, this, &SolveBox::onKeyDown);
    }
    if (auto pin = listenedKeyboard_.pin()) {
        auto* k = static_cast<SoftKeyboard*>(pin.get());
        k->removeEventListener(SoftKeyboard::ACTIVATE, this, &SolveBox::onKeyboardActivate);
        k->removeEventListener(SoftKeyboard::DEACTIVATE, this, &SolveBox::onKeyboardDeactivate);
    }
    listenedStage_ = {};
    listenedKeyboard_ = {};
    Stage* s = stage();
    if (!on || !s) return;
    s->addEventListener(KeyEvent::KEY_DOWN, this, &SolveBox::onKeyDown);
    auto& keyboard = SoftKeyboard::of(*s);
    keyboard.addEventListener(SoftKeyboard::ACTIVATE, this, &SolveBox::onKeyboardActivate);
    keyboard.addEventListener(SoftKeyboard::DEACTIVATE, this, &SolveBox::onKeyboardDeactivate);
    listenedStage_ = platform::WeakRef(s);
    listenedKeyboard_ = platform::WeakRef(&keyboard);
}

void SolveBox::onKeyboardActivate() {
    if (auto* s = space()) s->gotoAndStop(1);
    Stage* st = stage();
    if (!st) return;
    const auto area = SoftKeyboard::of(*st).area();
    // A keyboard that covers nothing moves nothing.
    if (!(area.height > 0) || !std::isfinite(area.y)) {
        lift(0);
        return;
    }
    // Lifts by the part of the stage below the keyboard's top edge: on a stage 800 high with the
    // keyboard starting at 500, that is 300. The clamp keeps the lift between 0 and the stage
    // height.
    lift(st->stageHeight() - std::clamp(area.y, 0.0, double(st->stageHeight())));
}

void SolveBox::onKeyboardDeactivate() { lift(0); }

void SolveBox::lift(double dy) {
    if (auto* h = hostOf(*this)) h->liftForKeyboard(dy);
}

void SolveBox::onKeyDown(KeyEvent& e) {
    if (e.keyCode() != platform::Keyboard::ENTER && e.charCode() != 13) return;
    Stage* s = stage();
    // Only the answer field of a panel that still takes answers submits.
    if (!s || !inputBox || s->focus() != inputBox || !visible() || !canAct()) return;
    check();
    s->setFocus(nullptr);
}

// Level 2 shows the second label, "5". At level 4 the blank label is shown and the button goes
// half transparent and stops taking taps.
void SolveBox::labelHintButton() {
    if (!bHint) return;
    const int level = std::clamp(hintLevel, 1, MAX_HINT_LEVEL);
    if (auto* box = bHint->child<TextField>("box"))
        box->setText(hintCost[static_cast<std::size_t>(std::min<std::size_t>(level - 1, hintCost.size() - 1))]);
    const bool more = level < MAX_HINT_LEVEL;
    bHint->setMouseEnabled(more);
    bHint->setAlpha(more ? 1 : 0.5);
}

void SolveBox::clicInput() {
    // Only the untouched prompt is cleared; an answer already typed stays for correction.
    if (inputBox && inputBox->text() == Copies::getCopy("defaultInputSolve")) inputBox->setText("");
    if (auto* s = space()) s->gotoAndStop(1);
}

// True also means that Data::data is set, because riddle gives an empty node without it. check,
// clicHint and giveUp rely on this when they dereference Data::data.
bool SolveBox::canAct() const { return !resolved_ && static_cast<bool>(riddle()); }

void SolveBox::clicOk() {
    if (!canAct()) return;
    check();
    if (Stage* s = stage()) s->setFocus(nullptr);
}

// Queues the badge's exit behind a delay of 3, so it can be started together with the entry tween.
// With the panel at y 500, OK at 100 and scale 1, the badge enters from 580 to 560 and leaves back
// to 580.
void SolveBox::fadeMatchBox() {
    const double okY = bOk ? bOk->y() : 0;
    tweens().to(matchBox, 0.5, {{Prop::Y, y() + (okY - 20) * scaleY()}, {Prop::Alpha, 0}},
                 {.ease = platform::Ease::CubicIn, .delay = 3});
}

void SolveBox::placeMatchBox() {
    // A badge that is not in the parent or is fully transparent is left alone, so a resize does
    // not bring back an old percentage.
    if (!matchBox || !matchBox->parent() || matchBox->alpha() <= 0) return;
    // Still showing when the panel moved: shown again beside its OK button.
    const double okX = bOk ? bOk->x() : 0, okY = bOk ? bOk->y() : 0;
    // Both the entry and the pending exit were aimed at the old position, so they are dropped and
    // the delay starts afresh.
    tweens().killTweensOf(matchBox.get());
    matchBox->setPosition(x() + (okX + 41) * scaleX(), y() + (okY - 40) * scaleY());
    matchBox->setAlpha(1);
    fadeMatchBox();
}

// Callers must have checked canAct. Each call counts as an attempt, whether right or wrong, and an
// empty field is judged like any other answer.
void SolveBox::check() {
    Stage* s = stage();
    // Moving the focus to OK takes it off the answer field; the callers clear the focus altogether
    // afterwards.
    if (s && bOk) s->setFocus(bOk);
    lift(0);

    const int lan = language();
    const std::string answer = inputBox ? inputBox->text() : std::string();
    const std::string solution = riddle().child("solution").text().as_string();
    const auto m = StringUtils::matchAnswer(answer, solution, Copies::lanArticles[static_cast<std::size_t>(lan)]);

    auto* p = parent();
    const double okX = bOk ? bOk->x() : 0, okY = bOk ? bOk->y() : 0;
    if (matchBox) {
        if (auto* t = matchBox->child<TextField>("percentBox")) t->setText(std::to_string(m.percentage) + "%");
        // An exit still waiting from the previous miss would otherwise fade the badge in the
        // middle of its new showing.
        tweens().killTweensOf(matchBox.get());
        matchBox->setPosition(x() + (okX + 41) * scaleX(), y() + (okY - 20) * scaleY());
        matchBox->setAlpha(0);
    }
    auto& data = *Data::data;
    // Counted before the result is looked at, so a solve on the first try finds the riddle's
    // counter at 1.
    data.setAttempts(Data::addCounter(data.attempts(), 1));
    data.setCurrTolvoAttempts(Data::addCounter(data.currTolvoAttempts(), 1));

    if (!m.solved) {
        animHand();
        if (matchBox && p) {
            p->addChild(matchBox);
            tweens().to(matchBox, 0.5, {{Prop::Y, y() + (okY - 40) * scaleY()}, {Prop::Alpha, 1}},
                               {.ease = platform::Ease::CubicOut});
            fadeMatchBox();
        }
        playBad();
        if (auto* sp = space()) sp->gotoAndStop(2);
        // resolved_ stays false after a miss, so the player can answer again at once.
        dispatchEvent(CARD_FAILED);
        return;
    }
    hideHand();
    // The record and the first-try count need this riddle's attempts, so they are updated before
    // the counter returns to 0. A solve on the third try with a record of 2 raises the record to
    // 3.
    if (data.currTolvoAttempts() > data.maxAttempts()) data.setMaxAttempts(data.currTolvoAttempts());
    if (data.currTolvoAttempts() == 1) data.setAtFirstTry(Data::addCounter(data.atFirstTry(), 1));
    data.setCurrTolvoAttempts(0);
    data.userAnswer = answer;
    takeOut(hintBox.get());
    playSound(goodAudio, GOOD_AUDIO);
    if (auto* sp = space()) sp->gotoAndStop(1);
    // Set before the event: a listener that prepares the panel for the next riddle through init
    // would otherwise have its reset overwritten on return.
    resolved_ = true;
    dispatchEvent(CARD_SOLVED);
}

void SolveBox::playBad() {
    auto& rnd = platform::Random::main();
    // The second draw splits the remaining 0.67 in half, so the three sounds come up at about
    // 0.33, 0.335 and 0.335.
    if (rnd.next() < 0.33)
        playSound(badAudio1, BAD_AUDIO[0]);
    else if (rnd.next() < 0.5)
        playSound(badAudio2, BAD_AUDIO[1]);
    else
        playSound(badAudio3, BAD_AUDIO[2]);
}

void SolveBox::clicHint() {
    if (!canAct() || hintLevel < 1 || hintLevel >= MAX_HINT_LEVEL) return;
    const int cost = HINT_COSTS[hintLevel - 1];
    auto& data = *Data::data;
    // Too few points sends the event and changes nothing else. With 12 points at level 2 the cost
    // is 5, leaving 7 points and moving on to level 3.
    if (cost > data.hintPoints()) {
        dispatchEvent(NO_HINT_POINTS);
        return;
    }
    if (hintBox) hintBox->setVisible(true);
    placeHint();
    data.setHintPoints(Data::addCounter(data.hintPoints(), -cost));
    // Raised before the label and the text are renewed, since both read hintLevel; fillHint
    // therefore sees 2 after the first purchase.
    ++hintLevel;
    labelHintButton();
    fillHint();
    dispatchEvent(SHOW_HINT);
}

// Rebuilds the whole text from the solution at the current level. If no letter is a hint
// character, "casa" reads "____" at level 2, "C__A" at level 3 and "CA_A" at level 4.
void SolveBox::fillHint() {
    if (!hintBox) return;
    const int lan = language();
    const int level = hintLevel;
    // Accents go first, so an accented vowel is compared as its plain letter below.
    const std::string solution = StringUtils::removeAccents(StringUtils::toLowerCase(riddle().child("solution").text().as_string()));
    // Works on code points rather than bytes, so a letter of several bytes still takes a single
    // place.
    const auto chars = platform::utf8::decode(solution);
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        std::string one;
        platform::utf8::append(one, c);
        const std::string upper = StringUtils::toUpperCase(one);
        const bool edge = i == 0 || i + 1 == chars.size();
        // Characters that isHintChar accepts for the language are shown at every level, as they
        // stand in the lower-cased solution.
        if (Copies::isHintChar(lan, c))
            out += one;
        else if (level > 2 && edge)
            out += upper;
        else if (level > 3 && (upper == "A" || upper == "E" || upper == "I" || upper == "O" || upper == "U"))
            out += upper;
        else
            out += "_";
    }
    auto* box = hintBox->child<TextField>("box");
    auto* box2 = hintBox->child<TextField>("box2");
    for (auto* t : {box, box2})
        if (t) {
            // The text takes the field's current look.
            platform::TextFormat f = t->getTextFormat(0, t->length() > 0 ? 1 : -1);
            t->setDefaultTextFormat(f);
            t->setText(out);
        }
    // Leaves 36 around the text but never goes below 100: a text 50 wide gives 100, one 90 wide
    // gives 126.
    if (auto* bg = hintBox->getChildByName("bg")) bg->setWidth(std::max((box ? box->textWidth() : 0) + 36, 100.0));
}

std::string SolveBox::hintText() const {
    if (!hintBox) return {};
    auto* box = hintBox->child<TextField>("box");
    return box ? box->text() : std::string();
}

void SolveBox::clicPass() { giveUp(CARD_PASSED); }

void SolveBox::clicReport() { giveUp(CARD_BANNED); }

// Resets the riddle's attempts without touching the record or the first-try count. As in check,
// resolved_ is set before the event goes out.
void SolveBox::giveUp(const char* outcome) {
    if (!canAct()) return;
    takeOut(hintBox.get());
    Data::data->setCurrTolvoAttempts(0);
    resolved_ = true;
    dispatchEvent(outcome);
}

void SolveBox::onRemoved() { cleanUp(); }

// The bubble and the badge are children of the parent, so they would stay on screen if the panel
// left without taking them out. The display is lowered too, in case the keyboard was still up.
void SolveBox::cleanUp() {
    listenToStage(false);
    lift(0);
    if (auto* hand = child<MovieClip>("pointingHand")) hand->gotoAndStop(1);
    takeOut(hintBox.get());
    takeOut(matchBox.get());
}

// Accepts null and objects without a parent. The shared pointers in the panel keep the removed
// object for its next showing.
void SolveBox::takeOut(platform::DisplayObject* o) {
    if (!o) return;
    if (auto* p = o->parent()) p->removeChild(o);
}

}  // namespace game
