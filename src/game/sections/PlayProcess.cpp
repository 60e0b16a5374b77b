/*
 * Runs the round of play: get a riddle, show its drawing with the answer panel, book the outcome,
 * then show the result panel or go straight on to the next riddle. playNextTolvo either plays the
 * riddle held by Data::data or waits for its ready or error event; goPlay leads to showSolveBox,
 * and the answer panel's events lead to the card handlers. Timed steps of this round pass through
 * schedule and runStep, with flow_ remembering the outstanding one so that init can take it up
 * again on re-entry. Resizing rewrites the rest positions that the slides aim at, and fitCardRow
 * shares out the height left for the cards.
 */
#include "game/sections/PlayProcess.h"

#include <algorithm>
#include <cmath>

#include "game/Constants.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/Hand.h"
#include "game/art/PlayArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/play/Confetti.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/LoadTolvo.h"
#include "game/sections/play/NoHintPoints.h"
#include "game/sections/play/NoTolvo.h"
#include "game/sections/play/SolveBoxBig.h"
#include "game/sections/play/SolveBoxSmall.h"
#include "game/sections/play/SolvedBig.h"
#include "game/sections/play/SolvedSmall.h"
#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/DrawingString.h"

namespace game {

using platform::Callback;
using platform::DisplayObject;
using platform::Ease;
using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;
using platform::Prop;
using platform::TextField;
using platform::Tweener;

namespace {

// Without data this is a null pugixml node, whose attributes and children read as empty, so
// callers may chain lookups and need a test only where an absent riddle matters.
pugi::xml_node riddle() { return Data::data ? Data::data->currTolvoNode() : pugi::xml_node(); }

// An id that does not read as a number counts as 0.
int riddleNumber() { return riddle::DrawingString::readInt(riddle().attribute("id").as_string()).value_or(0); }

// "x" and a whole number as such, any other number in its shortest form.
std::string times(double n) {
    char buf[48];
    // The bound of 1e15 keeps the cast within long long, and infinities and NaN fall through to
    // the other form. So 3 gives "x3" and 2.5 gives "x2.5".
    if (std::isfinite(n) && std::floor(n) == n && std::abs(n) < 1e15)
        std::snprintf(buf, sizeof buf, "x%lld", static_cast<long long>(n));
    else
        std::snprintf(buf, sizeof buf, "x%g", n);
    return buf;
}

// "+" and a whole number.
std::string plus(long long n) {
    std::string out = "+";
    out += std::to_string(n);
    return out;
}

// The text is drawn twice, once as itself and once as its shade, so both fields must change
// together. A field the artwork lacks is skipped.
void setBadgeText(MovieClip* badge, const char* name, const std::string& text) {
    if (!badge) return;
    for (const char* n : {name, "shade"})
        if (auto* t = badge->child<TextField>(n)) t->setText(text);
}

}  // namespace

// Looks up the parts by name after the artwork is built, so a part the artwork does not have stays
// null, which is why most uses test for it. The answer and result panels are made here and need no
// such test.
PlayProcess::PlayProcess() {
    setName("playProcess");
    art::play::buildPlayProcess(*this, {.drawTolvo = std::make_shared<DrawTolvo>(),
                                        .loadingTolvo = std::make_shared<LoadTolvo>(),
                                        .noTolvo = std::make_shared<NoTolvo>(),
                                        .noHintPoints = std::make_shared<NoHintPoints>()});
    noTolvo = child<NoTolvo>("noTolvo");
    multiplier = child<MovieClip>("multiplier");
    timeStamp = child<MovieClip>("timeStamp");
    drawTolvo = child<DrawTolvo>("drawTolvo");
    loadingTolvo = child<LoadTolvo>("loadingTolvo");
    // Held by shared pointer, unlike its neighbours, because it is moved between parents and must
    // live on while it has none.
    noHintPoints = std::dynamic_pointer_cast<NoHintPoints>(childByName("noHintPoints"));
    confettiHolder = child<platform::Sprite>("confettiHolder");

    if (onSmallScreen) {
        solveBox = std::make_shared<SolveBoxSmall>();
        solved = std::make_shared<SolvedSmall>();
    } else {
        solveBox = std::make_shared<SolveBoxBig>();
        solved = std::make_shared<SolvedBig>();
    }
    // The index is capped at the child count so that the insertion stays in range. The answer
    // panel goes in first, so SOLVED_INDEX counts it already.
    addChildAt(solveBox, std::min(SOLVE_BOX_INDEX, numChildren()));
    addChildAt(solved, std::min(SOLVED_INDEX, numChildren()));

    for (DisplayObject* o : {static_cast<DisplayObject*>(noTolvo), static_cast<DisplayObject*>(multiplier),
                             static_cast<DisplayObject*>(timeStamp), static_cast<DisplayObject*>(solveBox.get()),
                             static_cast<DisplayObject*>(solved.get())})
        if (o) o->setVisible(false);
    // Rest places as first built. setScreenSize2 replaces those of the two panels and the time
    // stamp, while the loading sign keeps this one as the target of its slide.
    solveBoxPos = {solveBox->x(), solveBox->y()};
    solvedPos = {solved->x(), solved->y()};
    if (timeStamp) timeStampPos = {timeStamp->x(), timeStamp->y()};
    if (loadingTolvo) loadingPos = {loadingTolvo->x(), loadingTolvo->y()};

    // Tied to the stage, not to construction, so init and dispose run at each entry and each exit
    // of the section.
    addEventListener(Event::ADDED_TO_STAGE, this, &PlayProcess::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &PlayProcess::dispose);
}

// Data::data holds listeners that point to this object while a riddle is awaited, so they must go
// before it does.
PlayProcess::~PlayProcess() { stopWaiting(); }

// Falls back to the section's own width without a host, and to 1000 when that is not positive, so
// that panels still have a distance to travel off the screen.
double PlayProcess::screenWidth() const {
    const double w = host() ? host()->screenWidth() : currentWidth;
    return w > 0 ? w : 1000;
}

// --- delayed steps of the play flow ---

void PlayProcess::schedule(double delay, void (PlayProcess::*step)()) {
    // Recording the step in flow_ is what lets init resume it and lets reset or playNextTolvo
    // cancel it. A step delayed directly through tweens() has neither.
    tweens(flow_.replace(step, delay)).delayedCall(delay, Callback::bind(this, &PlayProcess::runStep, step));
}

void PlayProcess::runStep(void (PlayProcess::*step)()) {
    // Taken before the step runs, because the step may schedule its successor, and clearing
    // afterwards would lose that one.
    flow_.take();
    // A step left over from a riddle that is gone does nothing.
    if ((step == &PlayProcess::showSolveBox || step == &PlayProcess::showSolved) && !riddle()) return;
    (this->*step)();
}

// Drops what was still to come but leaves the panels and the current riddle as they stand.
void PlayProcess::reset() {
    flow_.cancel();
    stopWaiting();
}

// --- layout ---

void PlayProcess::setScreenSize(int width, int height) {
    // The layout follows a tenth of a second later, with the size given in this call.
    tweens().delayedCall(0.1, Callback::bind(this, &PlayProcess::setScreenSize2, width, height));
}

void PlayProcess::setScreenSize2(int width, int height) {
    // `hanging`: parts drawn past the frame's ends (the answer panel's hint button) stay on the screen.
    auto dock = [&](DisplayObject& panel, platform::Point& rest, Slide& how, bool hanging) -> platform::Rect {
        const auto b = panel.getBounds(&panel);
        const double bx = b.x * panel.scaleX(), bw = b.width * panel.scaleX();
        const double by = b.y * panel.scaleY(), bh = b.height * panel.scaleY();
        // Coordinates start at the screen's centre. The panel is centred across, and its gap to
        // the bottom is the side margin, 20 at most: a panel 800 wide on a width of 1000 has
        // margins of 100 and a gap of 20, one 990 wide has 5 and 5.
        const double m = std::max(0.0, (width - bw) / 2);
        rest = {-width / 2.0 + m - bx, height / 2.0 - bh - by - std::min(m, 20.0)};
        if (hanging) {
            const auto drawn = panel.contentExtent();
            const double dx = drawn.x * panel.scaleX(), dw = drawn.width * panel.scaleX();
            // The panel is fitted into the width less 10, so 5 stay free on either side.
            rest.x = std::max(std::min(rest.x, width / 2.0 - 5 - dx - dw), -width / 2.0 + 5 - dx);
            // Nor below the bottom edge (the compact panel's report button keeps its size).
            rest.y = std::min(rest.y, height / 2.0 - 5 - (drawn.y + drawn.height) * panel.scaleY());
        }
        if (tweens().isTweening(&panel)) {
            // A slide under way goes on to the new place and ends there, not before.
            panel.setY(rest.y);
            // Passing the same direction and handler again keeps the end of the slide intact, such
            // as hiding a panel on its way out. The rest place is already updated, and slide reads
            // it for its new target.
            slide(&panel, how, how.in, how.done);
        } else {
            panel.setPosition(rest.x, rest.y);
        }
        return {bx, by, bw, bh};
    };
    // The answer panel must be docked before its hint and match box are placed and before
    // panelTop_ is taken from its new position.
    const auto sb = dock(*solveBox, solveBoxPos, solveBoxSlide_, true);
    solveBox->placeHint();
    solveBox->placeMatchBox();
    cardsTop_ = -height / 2.0 + CARD_ROW_TOP;
    panelTop_ = solveBoxPos.y + sb.y;

    // On a wide, short window the result panel is laid out lower (and so wider)
    // to leave the card row its room rather than cover it; not below half its
    // height, where it would be too small to read.
    if (width > height) {
        const int room = static_cast<int>(height - CARD_ROW_TOP - MIN_CARD_ROOM - RESULT_MARGIN);
        const double tall = solved->getBounds(solved.get()).height * solved->scaleY();
        // This comes before the result panel is docked, since docking measures its bounds. With a
        // panel 300 tall, a room of 200 makes it shrink, while 140 is under half and leaves it as
        // it is.
        if (tall > room && room >= tall / 2) solved->setScreenSize(width, room);
    }
    const auto sd = dock(*solved, solvedPos, solvedSlide_, false);
    resultTop_ = solvedPos.y + sd.y;
    // Needs cardsTop_, panelTop_ and resultTop_ all renewed for this size, so it comes after both
    // panels are docked.
    fitCardRow();
    if (timeStamp) {
        // Placed relative to the result panel, hence after its docking. showTimeStamp starts its
        // drift from this stored place.
        timeStampPos = {solvedPos.x + (solved->compact ? 185 : 135), solvedPos.y - 73};
        timeStamp->setPosition(timeStampPos.x, timeStampPos.y);
    }
}

// --- entry and the next riddle ---

void PlayProcess::init() {
    // The answer and result panels dock where the studio's logo lies.
    if (auto* h = host()) h->showStudioLogo(false);
    if (loadingTolvo)
        if (auto* t = loadingTolvo->child<TextField>("loadingTolvo")) t->setText(Copies::getCopy("loadingTolvo"));
    dispatchEvent(SHOW_FILTERS);
    // Three cases on entry: an outstanding step is scheduled again; with none and neither panel
    // showing, the round starts afresh after half a second; with a panel showing, play stands as
    // it was left.
    if (flow_.pending()) {
        // The step the flow was waiting for when the section left.
        schedule(flow_.seconds(), flow_.pending());
    } else if (!solveBox->visible() && !solved->visible()) {
        if (noTolvo) noTolvo->setVisible(false);
        if (drawTolvo) {
            drawTolvo->setVisible(false);
            drawTolvo->dispose();
        }
        solved->setVisible(false);
        if (loadingTolvo) loadingTolvo->setVisible(false);
        schedule(0.5, &PlayProcess::playNextTolvo);
    }
    if (noHintPoints) {
        if (auto* t = noHintPoints->child<TextField>("box1")) t->setText(Copies::getCopy("noHintPoints1"));
        if (auto* close = noHintPoints->getChildByName("bClose"))
            close->addEventListener(PointerEvent::CLICK, this, &PlayProcess::closeNoHintBox);
    }
    // The artwork builds the pop-up as a child of the section, so it is taken off here until
    // showNoHintBox puts it on the pop-up layer.
    closeNoHintBox();
}

// Start of each round, reached from init, a pass, a ban, the result panel and a retry. The loading
// sign slides in from the right even when a riddle is already at hand, and goPlay sends it out
// again.
void PlayProcess::playNextTolvo() {
    // Whatever was still pending of the flow is overtaken by this.
    flow_.cancel();
    if (noTolvo) noTolvo->setVisible(false);
    if (loadingTolvo) {
        loadingTolvo->setVisible(true);
        if (auto* hand = loadingTolvo->child<Hand>("hand")) hand->doWait();
        loadingTolvo->setPosition(screenWidth(), loadingPos.y);
        tweens().to(loadingTolvo, 0.5, {{Prop::X, loadingPos.x}, {Prop::Y, loadingPos.y}},
                     {.ease = Ease::CubicInOut, .overwrite = true});
    }
    auto node = riddle();
    // A riddle kept from another language is not played.
    if (node && Data::data && node.attribute("lan").as_string() == Data::data->languageCode())
        goPlay();
    else
        waitForTolvo();
}

void PlayProcess::waitForTolvo() {
    if (!Data::data) return;
    // Both listeners are in place before the request, so an answer that comes at once is not
    // missed.
    Data::data->addEventListener(Data::TOLVO_READY, this, &PlayProcess::tolvoReady);
    Data::data->addEventListener(Data::TOLVO_ERROR, this, &PlayProcess::tolvoError);
    Data::data->retrieveNewTolvo();
}

// Either answer ends the wait for both. It is also called when nothing is awaited, by reset and
// the destructor.
void PlayProcess::stopWaiting() {
    if (!Data::data) return;
    Data::data->removeEventListener(Data::TOLVO_READY, this, &PlayProcess::tolvoReady);
    Data::data->removeEventListener(Data::TOLVO_ERROR, this, &PlayProcess::tolvoError);
}

void PlayProcess::tolvoReady() {
    // Stops listening first, so that a later riddle event does not start this round a second time.
    stopWaiting();
    goPlay();
    Data::data->trackEvent("play/TolvoReady");
}

void PlayProcess::tolvoError() {
    stopWaiting();
    loadTolvoError(1);
    Data::data->trackEvent("play/TolvoError");
}

void PlayProcess::loadTolvoError(double n) {
    if (noTolvo) {
        noTolvo->setVisible(true);
        // Limits the number before the cast, which would be undefined for a value outside int's
        // range. So 2.7 picks message 2, a huge value picks 1000, and NaN or infinity picks 0.
        const int item = std::isfinite(n) ? static_cast<int>(std::clamp(n, -1.0, 1000.0)) : 0;
        if (auto* t = noTolvo->child<TextField>("box")) t->setText(Copies::getCopy("errorMessages", item));
        if (auto* retry = noTolvo->getChildByName("bRetry"))
            retry->addEventListener(PointerEvent::CLICK, this, &PlayProcess::clicRetry);
    }
    if (loadingTolvo) {
        // The sign may still be sliding in; its tween is stopped before it is hidden.
        tweens().killTweensOf(loadingTolvo);
        loadingTolvo->setVisible(false);
    }
}

void PlayProcess::clicRetry() {
    if (noTolvo) {
        // loadTolvoError adds this listener with every error shown, so it is taken off with every
        // retry.
        if (auto* retry = noTolvo->getChildByName("bRetry"))
            retry->removeEventListener(PointerEvent::CLICK, this, &PlayProcess::clicRetry);
        noTolvo->setVisible(false);
    }
    playNextTolvo();
    if (Data::data) Data::data->trackEvent("play/TolvoRetryLoad");
}

void PlayProcess::goPlay() {
    if (loadingTolvo)
        tweens().to(loadingTolvo, 0.5, {{Prop::X, -screenWidth()}, {Prop::Y, loadingPos.y}},
                     {.ease = Ease::CubicInOut, .delay = 0.5, .onComplete = Callback(this, &PlayProcess::hideLoading)});
    schedule(1, &PlayProcess::showSolveBox);
}

void PlayProcess::hideLoading() {
    if (!loadingTolvo) return;
    // Stops the waiting animation that playNextTolvo started, so it does not run on unseen.
    if (auto* hand = loadingTolvo->child<Hand>("hand")) hand->gotoAndStop(1);
    loadingTolvo->setVisible(false);
}

// --- the answer panel ---

std::string PlayProcess::riddleId() const {
    auto node = riddle();
    // The language is part of the key because the number alone need not tell riddles apart:
    // "en:12" and "fr:12" count as two.
    return std::string(node.attribute("lan").as_string()) + ":" + node.attribute("id").as_string();
}

// Moves a panel in or out and notes direction and handler in `how`, from which a resize can
// restart the slide. The handler is expected to turn the bitmap cache off again, as the four used
// here do.
void PlayProcess::slide(DisplayObject* panel, Slide& how, bool in, void (PlayProcess::*done)()) {
    if (!panel) return;
    how = {in, done};
    // In to the panel's rest, out to beyond the left of the screen.
    const double rest = panel == solveBox.get() ? solveBoxPos.x : solvedPos.x;
    // With a screen 1000 wide and a rest of -400, a panel leaves to -2400. The show methods start
    // it at 1600, equally far on the other side.
    const double toX = in ? rest : -2 * screenWidth() + rest;
    panel->setCacheAsBitmap(true);
    tweens().to(panel, 0.5, {{Prop::X, toX}},
                 {.ease = Ease::CubicInOut, .delay = 0.1, .overwrite = true, .onComplete = Callback(this, done)});
}

void PlayProcess::listenToPanel(bool on) {
    struct Handler {
        const char* type;
        void (PlayProcess::*fn)();
    };
    // One table serves both adding and removing, so the two cannot drift apart when an event is
    // added.
    static const Handler handlers[] = {{SolveBox::CARD_SOLVED, &PlayProcess::cardSolved},
                                       {SolveBox::CARD_PASSED, &PlayProcess::cardPassed},
                                       {SolveBox::CARD_FAILED, &PlayProcess::cardFailed},
                                       {SolveBox::CARD_BANNED, &PlayProcess::cardBanned},
                                       {SolveBox::NO_HINT_POINTS, &PlayProcess::showNoHintBox},
                                       {SolveBox::SHOW_HINT, &PlayProcess::showHintBox}};
    for (const auto& h : handlers) {
        if (on)
            solveBox->addEventListener(h.type, this, h.fn);
        else
            solveBox->removeEventListener(h.type, this, h.fn);
    }
    listeningToPanel_ = on;
}

void PlayProcess::showSolveBox() {
    // The clock for the bonus and the fastest time starts here, before the panel slides in, so the
    // slide counts as time used.
    initialTimer = static_cast<double>(platform::Scheduler::main().getTimer());
    // A different riddle starts its own count of checks; the same one shown again keeps it.
    const std::string id = riddleId();
    if (id != lastPlayedRiddle_ && Data::data) Data::data->setCurrTolvoAttempts(0);
    lastPlayedRiddle_ = id;
    if (drawTolvo) {
        drawTolvo->setVisible(true);
        drawTolvo->init(riddle().child("drawing").text().as_string());
        drawTolvo->addEventListener(Event::COMPLETE, solveBox.get(), &SolveBox::showSolveHand);
    }
    solveBox->init();
    // No hint yet: the cards have their whole room again.
    fitCardRow();
    // Put beyond the right edge before it becomes visible, so it does not flash at its rest place.
    solveBox->setPosition(2 * screenWidth() + solveBoxPos.x, solveBoxPos.y);
    solveBox->setVisible(true);
    listenToPanel(true);
    slide(solveBox.get(), solveBoxSlide_, true, &PlayProcess::solveBoxReady);
}

void PlayProcess::solveBoxReady() { solveBox->setCacheAsBitmap(false); }

void PlayProcess::removeSolveBox() {
    // Undoes what showSolveBox attached, before the slide out, so the leaving panel can no longer
    // report an outcome.
    if (drawTolvo) drawTolvo->removeEventListener(Event::COMPLETE, solveBox.get(), &SolveBox::showSolveHand);
    listenToPanel(false);
    slide(solveBox.get(), solveBoxSlide_, false, &PlayProcess::hideSolveBox);
}

void PlayProcess::hideSolveBox() {
    solveBox->setCacheAsBitmap(false);
    solveBox->setVisible(false);
}

void PlayProcess::showHintBox() { fitCardRow(); }

// Centres the cards between cardsTop_ and the highest thing standing below them. With a top of
// -250 and a bottom of 50 the room is 300 and the row sits at -100. To be called again whenever a
// panel or the hint changes what is visible.
void PlayProcess::fitCardRow() {
    if (!drawTolvo) return;
    // The result panel, while it shows, may stand taller than the answer panel;
    // where that leaves the cards too little room, it goes over them as it slides in.
    double bottom = panelTop_;
    if (solved && solved->visible() && resultTop_ - cardsTop_ >= MIN_CARD_ROOM) bottom = std::min(bottom, resultTop_);
    // A hint bubble standing above the answer panel takes its share of the room.
    if (auto& hint = solveBox->hintBox; hint && hint->parent() == this && hint->visible())
        bottom = std::min(bottom, hint->getBounds(this).top() - HINT_GAP);
    // At least 1, so the player is not handed a zero or negative height when the window is very
    // low.
    const double room = std::max(1.0, bottom - cardsTop_);
    drawTolvo->setY((cardsTop_ + bottom) / 2);
    // The player fits its whole row, tilt included, into the room it is given.
    drawTolvo->setVerticalSpace(room);
}

void PlayProcess::showNoHintBox() {
    auto* layer = popUpLayer(*this);
    // Shown only on a layer outside this section; without one nothing happens.
    if (!noHintPoints || !layer || layer == this) return;
    layer->addChild(noHintPoints);
}

void PlayProcess::closeNoHintBox() {
    if (noHintPoints && noHintPoints->parent()) noHintPoints->parent()->removeChild(noHintPoints.get());
}

// --- outcomes ---

int PlayProcess::timeBonus(std::int64_t ms) {
    // 50 - t rounded halves up, in whole milliseconds: floor((50000 - ms + 500) / 1000), never below 0.
    ms = std::max<std::int64_t>(ms, 0);
    // Worked in integers to avoid floating-point rounding. With a base of 50000, 12500 ms gives
    // 38000 / 1000 = 38, and 12501 ms gives 37999 / 1000 = 37.
    const std::int64_t base = static_cast<std::int64_t>(Constants::BONUS_TIME) * 1000;
    if (ms >= base + 500) return 0;
    return static_cast<int>((base - ms + 500) / 1000);
}

std::string PlayProcess::timeText(std::int64_t ms) {
    ms = std::max<std::int64_t>(ms, 0);
    // Rounds to hundredths and drops trailing zeros: 12340 ms gives "12.34s", 12300 gives "12.3s",
    // 5050 gives "5.05s" and 5000 gives "5s". From 99995 ms on, which rounds to 100 seconds, whole
    // seconds are shown.
    const std::int64_t centis = (ms + 5) / 10;
    if (centis >= 10000) return std::to_string((ms + 500) / 1000) + "s";
    std::string out = std::to_string(centis / 100);
    const int frac = static_cast<int>(centis % 100);
    if (frac) {
        out += '.';
        out += static_cast<char>('0' + frac / 10);
        if (frac % 10) out += static_cast<char>('0' + frac % 10);
    }
    return out + "s";
}

// Books the solved riddle and fills the result panel before it slides in. The riddle itself is
// kept, since showSolved still reads its solution; nextFromSolved lets it go.
void PlayProcess::cardSolved() {
    closeNoHintBox();
    auto& data = *Data::data;
    data.addSolvedTolvo(riddleNumber());
    const std::int64_t ms =
        std::max<std::int64_t>(0, platform::Scheduler::main().getTimer() - static_cast<std::int64_t>(initialTimer));
    const double t = static_cast<double>(ms) / 1000;
    if (t < data.fastestTolvo() && t < timeUsedLimit) data.setFastestTolvo(t);
    // The order matters: the sequence grows first, the multiplier follows it up to 100, and the
    // points use the new multiplier. A sequence of 3 becomes 4, scores four times BASE_POINTS and
    // adds 3, the most a single riddle can, to hintXP.
    data.setSequence(Data::addCounter(data.sequence(), 1));
    if (data.sequence() > data.maxSequence()) data.setMaxSequence(data.sequence());
    data.setMultiplier(std::min(100, data.sequence()));
    const int points = Constants::BASE_POINTS * data.multiplier();
    const int bonus = timeBonus(ms);
    data.setScore(Data::addCounter(data.score(), Data::addCounter(points, bonus)));
    hintXP += std::min(data.sequence(), 3);

    if (auto* s = solved->cScore()) s->setText(plus(points) + " (" + times(data.multiplier()) + ")");
    if (auto* b = solved->cBonus()) b->setText(plus(bonus));
    if (hintXP >= Constants::HINT_COST) {
        if (auto* h = solved->cHints()) h->setText("+1");
        if (auto* bar = solved->hintBar()) bar->setScaleX(1);
        // What goes beyond a full bar is lost.
        hintXP = 0;
        data.setHintPoints(Data::addCounter(data.hintPoints(), 1));
    } else {
        if (auto* h = solved->cHints()) h->setText("");
        // The bar starts at a tenth of its length, so even no progress shows; at half of HINT_COST
        // it stands at 0.55.
        if (auto* bar = solved->hintBar()) bar->setScaleX(0.1 + 0.9 * hintXP / Constants::HINT_COST);
    }
    removeSolveBox();
    // The result panel comes in while the answer panel is still leaving, as that slide needs 0.6
    // seconds in all.
    schedule(0.25, &PlayProcess::showSolved);
    tweens().delayedCall(0.25, this, &PlayProcess::showMultiplier);
    tweens().delayedCall(0.75, Callback::bind(this, &PlayProcess::showTimeStamp, t));
    data.trackEvent("play/TolvoSolved");
}

// A wrong answer costs half the sequence, but the riddle and its panel stay for another try.
void PlayProcess::cardFailed() {
    closeNoHintBox();
    divideSequence();
    if (Data::data) Data::data->trackEvent("play/TolvoFailed");
}

void PlayProcess::cardPassed() {
    closeNoHintBox();
    auto& data = *Data::data;
    data.addPassedTolvo(riddleNumber());
    // The sequence falls to 1, so the next riddle solved raises it to 2 and counts double.
    data.setSequence(1);
    if (drawTolvo) drawTolvo->removeCards();
    removeSolveBox();
    // Let go before playNextTolvo runs, which would otherwise play the same riddle again.
    data.currTolvo.reset();
    schedule(0.5, &PlayProcess::playNextTolvo);
    showBreakChain(1);
    data.trackEvent("play/TolvoPassed");
}

// Goes on to the next riddle like a pass, but the sequence is kept and no badge is shown.
void PlayProcess::cardBanned() {
    closeNoHintBox();
    auto& data = *Data::data;
    data.addBannedTolvo(riddleNumber());
    if (drawTolvo) drawTolvo->removeCards();
    removeSolveBox();
    data.currTolvo.reset();
    schedule(0.5, &PlayProcess::playNextTolvo);
    data.trackEvent("play/TolvoBanned");
}

// --- the result panel ---

void PlayProcess::showSolved() {
    solved->setPosition(2 * screenWidth() + solvedPos.x, solvedPos.y);
    solved->init(riddle().child("solution").text().as_string());
    // Made visible before fitCardRow, which takes the result panel into account only while it is
    // visible.
    solved->setVisible(true);
    fitCardRow();
    solved->addEventListener(Solved::NEXT_TOLVO, this, &PlayProcess::nextFromSolved);
    solved->addEventListener(Solved::REPORT_TOLVO, this, &PlayProcess::reportSolved);
    solvedReported_ = false;
    slide(solved.get(), solvedSlide_, true, &PlayProcess::solvedReady);
}

void PlayProcess::solvedReady() { solved->setCacheAsBitmap(false); }

void PlayProcess::nextFromSolved() {
    if (drawTolvo) drawTolvo->removeCards();
    // Taken off at the first click, so a second one during the slide out cannot start another
    // round.
    solved->removeEventListener(Solved::NEXT_TOLVO, this, &PlayProcess::nextFromSolved);
    solved->removeEventListener(Solved::REPORT_TOLVO, this, &PlayProcess::reportSolved);
    slide(solved.get(), solvedSlide_, false, &PlayProcess::hideSolved);
    schedule(0.5, &PlayProcess::playNextTolvo);
    if (Data::data) Data::data->currTolvo.reset();
}

void PlayProcess::reportSolved() {
    // One report per showing of the panel; showSolved clears the flag.
    if (solvedReported_ || !Data::data || !riddle()) return;
    solvedReported_ = true;
    Data::data->addBannedTolvo(riddleNumber());
    Data::data->trackEvent("play/TolvoBanned");
}

void PlayProcess::hideSolved() {
    solved->setCacheAsBitmap(false);
    solved->setVisible(false);
}

// --- badges ---

void PlayProcess::divideSequence() {
    auto& data = *Data::data;
    const int s = data.sequence();
    // ceil(s / 2) for any whole number.
    data.setSequence(s >= 0 ? s / 2 + s % 2 : s / 2);
    showBreakChain(data.sequence());
}

void PlayProcess::startBadge(double scaleFrom, double scaleTo, int starFrame, const std::string& text) {
    if (!multiplier) return;
    auto* star = multiplier->child<MovieClip>("star");
    // Ends an earlier badge with its pending hide, which could otherwise blank the new one
    // halfway.
    tweens().killTweensOf(multiplier);
    if (star) {
        tweens().killTweensOf(star);
        star->setRotation(0);
        star->gotoAndStop(starFrame);
        tweens().to(star, 1.5, {{Prop::Rotation, 90}});
    }
    setBadgeText(multiplier, "multiplier", text);
    multiplier->setScale(scaleFrom);
    multiplier->setAlpha(1);
    multiplier->setVisible(true);
    tweens().to(multiplier, 1.5, {{Prop::Scale, scaleTo}},
                 {.ease = Ease::CubicOut, .onComplete = Callback(this, &PlayProcess::hideMultiplier)});
    // Starts half a second in and lasts one second, so the fade ends together with the scaling,
    // whose end hides the badge.
    tweens().to(multiplier, 1, {{Prop::Alpha, 0}}, {.ease = Ease::CubicOut, .delay = 0.5});
}

void PlayProcess::showMultiplier() {
    startBadge(1, 3, 1, times(Data::data ? Data::data->multiplier() : 0));
}

void PlayProcess::showBreakChain(double n) { startBadge(3, 0.5, 2, times(n)); }

void PlayProcess::hideMultiplier() {
    if (multiplier) multiplier->setVisible(false);
}

void PlayProcess::showTimeStamp(double n) {
    // Written as a negated comparison so that NaN is turned away along with times at or over the
    // limit.
    if (!timeStamp || !(n < timeUsedLimit)) return;
    const auto ms = static_cast<std::int64_t>(std::llround(std::max(0.0, n) * 1000));
    setBadgeText(timeStamp, "timeStamp", timeText(ms));
    tweens().killTweensOf(timeStamp);
    timeStamp->setPosition(timeStampPos.x, timeStampPos.y);
    timeStamp->setAlpha(1);
    timeStamp->setVisible(true);
    // Counted in frames, not seconds: the stamp drifts one unit a frame for 60 frames and fades
    // over the last 20 of them.
    tweens().to(timeStamp, 60, {{Prop::X, timeStampPos.x + 60}}, {.ease = Ease::Linear, .useFrames = true});
    tweens().to(timeStamp, 20, {{Prop::Alpha, 0}},
                 {.ease = Ease::QuadOut,
                  .delay = 40,
                  .useFrames = true,
                  .onComplete = Callback(this, &PlayProcess::hideTimeStamp)});
}

void PlayProcess::hideTimeStamp() {
    if (timeStamp) timeStamp->setVisible(false);
}

void PlayProcess::generateCelebration() {
    if (!confettiHolder) return;
    auto burst = std::make_shared<Confetti>();
    // The burst lies over the section but takes no pointer events, so what is beneath it can still
    // be clicked.
    burst->setMouseEnabled(false);
    burst->setMouseChildren(false);
    confettiHolder->addChild(burst);
}

// Leaves flow_ and the visibility of the panels alone, as init reads both to decide how to go on
// at the next entry.
void PlayProcess::dispose() {
    // The pop-up lies on the host's layer, not in the section: it goes with it.
    closeNoHintBox();
    if (auto* h = host()) h->showStudioLogo(true);
    tweens().killDelayedCallsTo(this, &PlayProcess::showMultiplier);
    tweens().killDelayedCallsTo(this, &PlayProcess::generateCelebration);
}

}  // namespace game
