/*
 * Turns a drawing string into a timed replay. init splits the string, and each card then goes
 * through a flying entry, a frame-driven run of step calls and cardEnd, which starts the next
 * entry or, after the last card, schedules drawingEnd. currCard_, trazoActual_ and counter_ tell
 * which card, stroke and point come next. Entry listeners, frame ticks and delayed calls all lead
 * back into this state, so clearing a replay has to end each of them. The drawing sound is shared
 * by all players through static members.
 */
#include "game/sections/play/DrawTolvo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/Constants.h"
#include "game/NewCardAnim.h"
#include "game/art/CardArt.h"
#include "game/art/PlayArt.h"
#include "platform/core/Random.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;
using platform::Prop;
using platform::Scheduler;
using platform::Sprite;
using platform::Tweener;
using riddle::DrawingString;

std::shared_ptr<platform::Sound> DrawTolvo::drawAudio;
std::shared_ptr<platform::SoundChannel> DrawTolvo::drawAudioChannel;
// The player that started the sound in drawAudioChannel, or null. It is only compared, not
// dereferenced.
const DrawTolvo* DrawTolvo::soundOwner_ = nullptr;

namespace {
double random01() { return platform::Random::main().next(); }
}  // namespace

DrawTolvo::DrawTolvo() {
    cardCover_ = std::make_shared<Sprite>();
    cardCover_->setName("cardCover");
    cardCover_->addEventListener(PointerEvent::CLICK, this, &DrawTolvo::closeMaximized);
    cardHolder_ = std::make_shared<Sprite>();
    cardHolder_->setName("cardHolder");
    // Taps go through the enlarged card to the cover, which closes the view.
    cardHolder_->setMouseEnabled(false);
    cardHolder_->setMouseChildren(false);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &DrawTolvo::onRemoved);
    addEventListener(Event::ADDED_TO_STAGE, this, &DrawTolvo::onAdded);
}

DrawTolvo::~DrawTolvo() {
    // The frame handler calls back into this object, so it must be removed before the object goes.
    stopFrameTicks();
    if (soundOwner_ == this) {
        if (drawAudioChannel) drawAudioChannel->stop();
        soundOwner_ = nullptr;
    }
    // The enlarged view may lie on a layer that is being torn down with this player: it is left be.
}

MovieClip* DrawTolvo::card(int i) const {
    if (i < 0 || i >= maxCards) return nullptr;
    return slots_[i].get();
}

// --- layout ---

void DrawTolvo::setScreenSize(int width, int height) {
    // The stored size takes effect at the next layout, which setVerticalSpace and init run.
    currW_ = width;
    currH_ = height;
}

void DrawTolvo::setVerticalSpace(double v) {
    verticalSpace_ = v;
    layout();
}

namespace {
// The box around a card of w x h turned by `degrees`.
platform::Point turnedBox(double w, double h, double degrees) {
    // The absolute angle gives a tilt to either side the same box. A 100 x 200 card at 7 degrees
    // needs about 99.3 + 24.4 = 123.7 across and 198.5 + 12.2 = 210.7 down.
    const double a = std::abs(degrees) * M_PI / 180;
    return {w * std::cos(a) + h * std::sin(a), h * std::cos(a) + w * std::sin(a)};
}
}  // namespace

double DrawTolvo::rowWidth(int n) {
    n = std::clamp(n, 1, maxCards);
    const auto done = turnedBox(art::cardart::WIDTH * CARD_SCALE_DONE, art::cardart::HEIGHT * CARD_SCALE_DONE, MAX_TILT);
    // Neighbours stand margin apart, so four cards have 3 * 196 = 588 units between the outer
    // centres, plus one tilted card. The card being drawn is larger but upright, so either may
    // turn out wider.
    return std::max((n - 1) * margin + done.x, art::cardart::WIDTH * CARD_SCALE_DRAWING);
}

double DrawTolvo::rowHeight() {
    const auto done = turnedBox(art::cardart::WIDTH * CARD_SCALE_DONE, art::cardart::HEIGHT * CARD_SCALE_DONE, MAX_TILT);
    // Finished cards sit ROW_RISE above y 0 while the height is measured evenly around it, so the
    // rise counts twice: 16 units.
    return std::max(done.y + 2 * ROW_RISE, art::cardart::HEIGHT * CARD_SCALE_DRAWING);
}

void DrawTolvo::layout() {
    const double W = currW_, H = currH_;
    const double r = rootScaleFactor > 0 ? rootScaleFactor : 1;
    // Every division is kept away from zero and negative sizes.
    auto above = [](double v, double min) { return std::isfinite(v) && v > min ? v : min; };
    // The whole row, tilted cards and all, fits the width less 60 and the height allowed.
    const int n = static_cast<int>(std::min<std::size_t>(pieceCount_, maxCards));
    // f1 and f2 are player units per unit of available room, and the larger one decides the scale.
    // A row 800 wide with W at 460 gives 800 / 400 = 2, so the scale is at most 0.5. With no
    // pieces a nominal width of 800 stands in for the row.
    const double f1 = n > 0 ? rowWidth(n) / above(W - 60, 1) : 800.0 / above(W - 20, 1);
    const double f2 = rowHeight() / above(verticalSpace_, 1);
    setScale(1 / above(std::max(f1, f2), 1e-6));

    // The enlarged card, at its finished scale and tilted, fills the screen less 30 units.
    const double tilt = std::abs(ENLARGED_ROTATION) * M_PI / 180;
    const double w0 = art::cardart::WIDTH * CARD_SCALE_DONE, h0 = art::cardart::HEIGHT * CARD_SCALE_DONE;
    const double cw = w0 * std::cos(tilt) + h0 * std::sin(tilt), ch = h0 * std::cos(tilt) + w0 * std::sin(tilt);
    // W and H are logical units, so r converts the fitted scale to stage pixels; placeEnlargedView
    // then converts it to the layer's units.
    enlargedScale_ = r / above(std::max(cw / above(W - 30, 1), ch / above(H - 30, 1)), 1e-6);
    placeEnlargedView();
}

void DrawTolvo::placeEnlargedView() {
    auto* layer = cardHolder_->parent();
    const platform::Stage* s = stage();
    // While the holder lies on no layer there is nothing to place, so layout may call this at any
    // time.
    if (!layer || !s) return;
    // The screen's corners where the view lies (the host's pop-up layer, scaled and perhaps lifted).
    const platform::Point a = layer->globalToLocal({0, 0});
    const platform::Point b = layer->globalToLocal({double(s->stageWidth()), double(s->stageHeight())});
    auto& g = cardCover_->graphics();
    g.clear();
    g.noLine();
    g.beginFill(0x000000, 0.7);
    g.drawRect(a.x, a.y, std::max(0.0, b.x - a.x), std::max(0.0, b.y - a.y));
    g.endFill();
    // Layer units per stage pixel. On a layer scaled by 2, 800 pixels span 400 units, and the
    // resulting 0.5 cancels the layer's own scale.
    const double perPixel = s->stageWidth() > 0 ? (b.x - a.x) / s->stageWidth() : 1;
    cardHolder_->setScale(std::isfinite(perPixel) && perPixel > 0 ? enlargedScale_ * perPixel : enlargedScale_);
    cardHolder_->setPosition((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// --- replay ---

int DrawTolvo::speedFor(std::uint64_t points) {
    const double perFrame = static_cast<double>(points) / 25.0 / Constants::CARD_DRAW_TIME;
    // A hair of slack so that 240 / 25 / 1.2 gives 8 and not 7.999...
    const double steps = std::floor(perFrame + 1e-9);
    // The negated test also sends NaN to MIN_SPEED, and the INT_MAX test must precede the cast,
    // which is undefined for larger values. With a draw time of 1.2, 150 points give 5 and are
    // raised to 7.
    if (!(steps > MIN_SPEED)) return MIN_SPEED;
    if (steps > static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(steps);
}

int DrawTolvo::speedOf(const DrawingString::ReadCard& card) {
    return card.strokeWithoutA ? MIN_SPEED : speedFor(card.pointCount);
}

void DrawTolvo::init(const std::string& drawing) {
    // Old cards go before the new pieces are stored. pauseDrawing_ is not reset here, so a replay
    // started while paused holds back its strokes until drawUnpause.
    clearReplay();
    setX(0);
    trazoActual_ = 0;
    counter_ = 0;
    trazos_ = {};

    // Counts every piece and may exceed the number of slots, so whatever indexes cards by it must
    // also respect maxCards.
    pieceCount_ = DrawingString::countCards(drawing);
    cards_.clear();
    for (auto piece : DrawingString::splitCards(drawing)) cards_.emplace_back(piece);

    startCardEntry();
    layout();
}

void DrawTolvo::startCardEntry() {
    // A fresh one only while the last still flies away.
    if (!flyingCard_ || flyingCard_->parent()) flyingCard_ = std::make_shared<NewCardAnim>();
    newCard_ = flyingCard_;
    // A reused card may still carry the tweens and pose of its last trip, so both are reset before
    // it plays again.
    Tweener::main().killTweensOf(newCard_.get());
    newCard_->setPosition(drawPosX_, 0);
    newCard_->setRotation(0);
    newCard_->setAlpha(1);
    newCard_->setScale(CARD_SCALE_DRAWING);
    newCard_->addEventListener(Event::COMPLETE, this, &DrawTolvo::onNewCardComplete);
    addChild(newCard_);
    newCard_->gotoAndPlay(2);
}

void DrawTolvo::onNewCardComplete() {
    // The entry also runs for a drawing without pieces, so the index is checked before cards_ is
    // read.
    if (currCard_ < 0 || currCard_ >= static_cast<int>(cards_.size())) return;
    drawingCard_ = true;
    trazos_ = DrawingString::readCard(cards_[static_cast<std::size_t>(currCard_)]);
    speed_ = speedOf(trazos_);
    trazoActual_ = 0;
    counter_ = 0;
    strokeShape_.reset();
    // stopNewCard empties newCard_, so the local copy is needed to take the card off the display.
    if (auto anim = newCard_) {
        stopNewCard();
        if (anim->parent() == this) removeChild(anim.get());
    }

    auto c = art::cardart::oneCard();
    c->setName(art::play::numbered("card", currCard_));
    // No bitmap cache while strokes are still being added; cardEnd turns it on once the picture is
    // final.
    c->setCacheAsBitmap(false);
    c->setPosition(drawPosX_, 0);
    auto drawing = std::make_shared<Sprite>();
    drawing->setName("drawing");
    drawing->setMouseEnabled(false);
    drawing->setMouseChildren(false);
    // A second card shape, given the position, scale and rotation of bg, masks the drawing so that
    // strokes running past the card's edge are cut off.
    auto msk = art::cardart::basicCard();
    msk->setName("msk");
    if (auto* bg = c->getChildByName("bg")) {
        msk->setPosition(bg->x(), bg->y());
        msk->setScaleX(bg->scaleX());
        msk->setScaleY(bg->scaleY());
        msk->setRotation(bg->rotation());
    }
    c->addChild(drawing);
    c->addChild(msk);
    drawing->setMask(msk);
    c->setScale(CARD_SCALE_DRAWING);
    addChild(c);
    slots_[currCard_] = c;
    drawingOf_ = drawing;

    if (!paintingHand_) paintingHand_ = art::cardart::paintingHand();
    paintingHand_->setPosition(drawPosX_, 0);
    paintingHand_->setRotation(0);
    paintingHand_->gotoAndStop(1);
    paintingHand_->setMouseEnabled(false);
    paintingHand_->setMouseChildren(false);
    // Added after the card so that the hand lies in front of it.
    addChild(paintingHand_);

    c->setUseHandCursor(true);
    c->addEventListener(PointerEvent::CLICK, this, &DrawTolvo::finishCardNow);

    // Whatever drawing sound plays stops: only one card draws at a time.
    if (drawAudioChannel) drawAudioChannel->stop();
    drawAudioChannel.reset();
    soundOwner_ = nullptr;
    // A card that arrives during a pause is set up in silence; drawUnpause starts the sound
    // because drawingCard_ is already set.
    if (!pauseDrawing_) startSound();

    frameTask_ = Scheduler::main().addFrameHandler(Scheduler::Phase::EnterFrame, Callback(this, &DrawTolvo::onFrame));
}

void DrawTolvo::onFrame() {
    // A pause keeps the handler and the counters, so drawing resumes at the same point.
    if (pauseDrawing_ || !drawingCard_) return;
    // When the card ends, the frame's remaining steps are dropped and not spent on the next card.
    for (int i = 0; i < speed_; ++i)
        if (!step()) return;
}

bool DrawTolvo::passOver() {
    const auto& strokes = trazos_.strokes;
    // Strokes are skipped only at their start, when counter_ is 0, and several in a row cost no
    // step. Running out of strokes here is what ends a card that has nothing left to draw.
    while (counter_ == 0 && trazoActual_ < static_cast<int>(strokes.size()) &&
           strokes[static_cast<std::size_t>(trazoActual_)].passedOver)
        ++trazoActual_;
    return trazoActual_ < static_cast<int>(strokes.size());
}

bool DrawTolvo::step() {
    if (!drawingCard_) return false;
    if (!passOver()) {
        drawingCard_ = false;
        cardEnd();
        return false;
    }
    // Each call handles one point: the first opens a shape, later ones extend its line. A stroke
    // that does not draw has no shape but still uses one step per point, which shows as a wait.
    const auto& stroke = trazos_.strokes[static_cast<std::size_t>(trazoActual_)];
    auto* c = slots_[currCard_].get();
    const double cx = c ? c->x() : drawPosX_, cy = c ? c->y() : 0;
    if (counter_ == 0) {
        strokeShape_.reset();
        if (stroke.draws && drawingOf_) {
            const auto& p0 = stroke.points.front();
            auto shape = std::make_shared<platform::Shape>();
            auto& g = shape->graphics();
            g.lineStyle(6, stroke.color, 1, platform::CapsStyle::Round, platform::JointStyle::Round);
            g.moveTo(p0.x, p0.y);
            // Each moveTo replaces the pen position, so only the last of the ten sets the start,
            // within 3 units of the first point on each axis.
            if (stroke.points.size() < 3) {
                // A tap shows as a short dot-like mark: the line to point 1 starts from a nearby spot.
                for (int k = 0; k < 10; ++k) g.moveTo(p0.x + (-3 + 6 * random01()), p0.y + (-3 + 6 * random01()));
            }
            drawingOf_->addChild(shape);
            strokeShape_ = shape;
            if (paintingHand_) {
                paintingHand_->setPosition(cx + p0.x, cy + p0.y);
                paintingHand_->gotoAndStop(random01() < 0.5 ? 2 : 3);
            }
        }
    } else if (strokeShape_) {
        const auto& p = stroke.points[static_cast<std::size_t>(counter_)];
        // An invalid point costs a step but adds no line; the next valid point is joined straight
        // to the last one drawn.
        if (p.valid) {
            strokeShape_->graphics().lineTo(p.x, p.y);
            if (paintingHand_) {
                const double before = paintingHand_->x();
                paintingHand_->setPosition(cx + p.x, cy + p.y);
                // The hand leans against its sideways travel, 5 degrees per unit: moving from x 10
                // to 12 gives 5 * (10 - 12) = -10. A purely vertical move sets it upright.
                paintingHand_->setRotation(5 * (before - paintingHand_->x()));
            }
        }
    }
    if (++counter_ >= static_cast<int>(stroke.points.size())) {
        counter_ = 0;
        strokeShape_.reset();
        ++trazoActual_;
        // The card normally ends in the step that handles its last point; if only passed-over
        // strokes remain, the next call ends it through passOver.
        if (trazoActual_ >= static_cast<int>(trazos_.strokes.size())) {
            drawingCard_ = false;
            cardEnd();
            return false;
        }
    }
    return true;
}

void DrawTolvo::finishCardNow() {
    if (!drawingCard_) return;
    if (auto* c = slots_[currCard_].get()) {
        c->setUseHandCursor(false);
        c->removeEventListener(PointerEvent::CLICK, this, &DrawTolvo::finishCardNow);
    }
    // Runs the same steps without waiting for frames, so the picture comes out complete and
    // cardEnd still runs just once. step does not look at pauseDrawing_, so this works during a
    // pause too.
    while (step()) {
    }
}

void DrawTolvo::cardEnd() {
    // step clears drawingCard_ before calling here. The index is copied because currCard_ moves on
    // below.
    const int c = currCard_;
    const int n = static_cast<int>(std::min<std::size_t>(pieceCount_, maxCards));
    stopSound();
    auto* cardClip = slots_[c].get();
    if (cardClip) {
        cardClip->setUseHandCursor(false);
        cardClip->removeEventListener(PointerEvent::CLICK, this, &DrawTolvo::finishCardNow);
        cardClip->setCacheAsBitmap(true);
    }
    stopFrameTicks();
    if (paintingHand_ && paintingHand_->parent()) paintingHand_->parent()->removeChild(paintingHand_.get());
    strokeShape_.reset();
    drawingOf_.reset();

    const double rot = -MAX_TILT + 2 * MAX_TILT * random01();
    double target;
    // While more cards follow, the row is centred as if the next one already stood at its right
    // end. With three cards, card 0 first goes to -98; when card 1 ends they go to -196 and 0, and
    // the last card lands at 196 without moving the others.
    if (c + 1 < n) {
        target = margin * (c - (c + 1) / 2.0);
        for (int i = 0; i < c; ++i)
            if (slots_[i]) Tweener::main().to(slots_[i], 0.5, {{Prop::X, margin * (i - (c + 1) / 2.0)}});
    } else {
        target = margin * c / 2.0;
    }
    if (cardClip)
        Tweener::main().to(cardClip, 0.5,
                           {{Prop::X, target}, {Prop::Y, -ROW_RISE}, {Prop::Scale, CARD_SCALE_DONE}, {Prop::Rotation, rot}},
                           {.ease = platform::Ease::CubicOut});

    // After the last card this equals the number of cards made, which is why drawingEnd and
    // openCard loop up to it.
    ++currCard_;
    if (currCard_ >= static_cast<int>(pieceCount_) || currCard_ >= maxCards) {
        // The last card is still on its 0.5 s way into the row at this point, so a tap can reach
        // it while it moves. The call belongs to replay_, so clearing the replay cancels it.
        replayTweens().delayedCall(0.1, this, &DrawTolvo::drawingEnd);
    } else {
        drawPosX_ = 0;
        startCardEntry();
    }
}

void DrawTolvo::drawingEnd() {
    for (int i = 0; i < currCard_ && i < maxCards; ++i) {
        if (!slots_[i]) continue;
        slots_[i]->setUseHandCursor(true);
        // cardEnd has already removed finishCardNow, so a tap has one meaning at a time: finish
        // the drawing before, enlarge the card after.
        slots_[i]->addEventListener(PointerEvent::CLICK, this, &DrawTolvo::openCard);
    }
    dispatchEvent(Event::COMPLETE);
}

// --- enlarged view ---

void DrawTolvo::openCard(PointerEvent& e) {
    // A held maximizedCard_ also serves as the sign that the view is open.
    if (maximizedCard_) return;
    auto* layer = popUpLayer(*this);
    if (!layer) return;
    std::shared_ptr<MovieClip> found;
    for (int i = 0; i < currCard_ && i < maxCards; ++i) {
        auto* s = slots_[i].get();
        if (s && (e.target() == s || e.currentTarget() == s)) found = slots_[i];
    }
    // The card must still stand in the row, since the coordinates saved below are in the player's
    // own space.
    if (!found || found->parent() != this) return;
    // A card still moving into the row gets there first, so it neither moves while enlarged nor comes back astray.
    Tweener::main().killTweensOf(found.get(), true);
    drawPause();
    // The scale is not saved because the card keeps it: the holder alone does the enlarging.
    maximizedCoords_ = {found->x(), found->y()};
    maximizedRot_ = found->rotation();
    maximizedCard_ = found;
    cardHolder_->addChild(found);
    found->setPosition(0, 0);
    found->setRotation(ENLARGED_ROTATION);
    // The cover goes in first so that it dims the screen behind the card. Both must be on the
    // layer before placeEnlargedView, which does nothing for a holder without a parent.
    layer->addChild(cardCover_);
    layer->addChild(cardHolder_);
    placeEnlargedView();
}

void DrawTolvo::closeMaximized() {
    if (auto* p = cardCover_->parent()) p->removeChild(cardCover_.get());
    if (auto* p = cardHolder_->parent()) p->removeChild(cardHolder_.get());
    // With no card open the call ends here and a pause set elsewhere stays in force.
    if (!maximizedCard_) return;
    auto back = std::move(maximizedCard_);
    maximizedCard_.reset();
    // Only a card of this replay goes back; one from before an init stays gone.
    bool ours = false;
    for (auto& s : slots_) ours = ours || s == back;
    if (ours) {
        addChild(back);
        back->setPosition(maximizedCoords_.x, maximizedCoords_.y);
        back->setRotation(maximizedRot_);
    } else if (auto* p = back->parent()) {
        p->removeChild(back.get());
    }
    drawUnpause();
}

// --- clearing ---

void DrawTolvo::removeCards() {
    closeMaximized();
    // A drawing end still due must not make the leaving cards tappable nor send "complete".
    replay_.renew();
    if (paintingHand_ && paintingHand_->parent()) paintingHand_->parent()->removeChild(paintingHand_.get());
    if (newCard_) {
        auto anim = newCard_;
        stopNewCard();
        // The entry card has been stopped and unwired, so it fades out without starting a drawing.
        if (anim->parent() == this)
            Tweener::main().to(anim, 0.25, {{Prop::X, 0}, {Prop::Y, 0}, {Prop::Alpha, 0}, {Prop::Scale, 0.25}},
                               {.ease = platform::Ease::CubicInOut, .overwrite = true});
    }
    stopFrameTicks();
    drawingCard_ = false;
    // Includes currCard_ itself, the card that may be half drawn. After a fourth card currCard_ is
    // 4, so the second test keeps the index inside slots_.
    for (int i = 0; i <= currCard_ && i < maxCards; ++i) {
        auto& s = slots_[i];
        if (!s) continue;
        unwireCard(i);
        s->setCacheAsBitmap(true);
        s->setBlendMode(platform::BlendMode::Layer);
        Tweener::main().to(s, 0.4,
                           {{Prop::X, -x()}, {Prop::Y, 0}, {Prop::ScaleX, 0}, {Prop::ScaleY, 0.2}, {Prop::Tint, 1}},
                           {.ease = platform::Ease::CubicIn,
                            .delay = 0.2 * random01(),
                            .overwrite = true,
                            .tintColor = FLY_AWAY_TINT});
    }
    // A delay of up to 0.2 s and a 0.4 s flight fit into these 0.6 s. It must be scheduled after
    // replay_ is renewed above, or it would be cancelled with the rest; an init in the meantime
    // cancels it as well.
    replayTweens().delayedCall(0.6, this, &DrawTolvo::dispose);
    stopSound();
}

platform::Tweens DrawTolvo::replayTweens() {
    // The replay is the riddle's, not the screen's: it goes on while the section is away.
    return platform::Tweens(Tweener::main(), platform::WorkGuard().within(replay_));
}

void DrawTolvo::dispose() {
    clearReplay();
    // With no pieces left, the next layout uses its nominal width.
    cards_.clear();
    pieceCount_ = 0;
    // A card cut off mid-drawing must not leave its looping sound behind.
    stopSound();
}

void DrawTolvo::clearReplay() {
    // Comes first, while slots_ still holds the cards: an enlarged card is recognised, put back
    // among the children and then removed with them.
    closeMaximized();
    replay_.renew();
    stopFrameTicks();
    stopNewCard();
    for (int i = 0; i < maxCards; ++i) unwireCard(i);
    clearChildren();
    drawPosX_ = 0;
    currCard_ = 0;
    drawingCard_ = false;
    strokeShape_.reset();
    drawingOf_.reset();
    for (auto& s : slots_) s.reset();
}

void DrawTolvo::unwireCard(int i) {
    auto& s = slots_[i];
    if (!s) return;
    s->setUseHandCursor(false);
    // The card may be in either stage, being drawn or finished, so both handlers are taken off.
    s->removeEventListener(PointerEvent::CLICK, this, &DrawTolvo::finishCardNow);
    s->removeEventListener(PointerEvent::CLICK, this, &DrawTolvo::openCard);
}

void DrawTolvo::stopNewCard() {
    if (!newCard_) return;
    newCard_->gotoAndStop(1);
    // Without its listener a stopped entry can no longer create a card, and a reused one does not
    // report twice. The object itself stays in flyingCard_.
    newCard_->removeEventListener(Event::COMPLETE, this, &DrawTolvo::onNewCardComplete);
    newCard_.reset();
}

void DrawTolvo::stopFrameTicks() {
    if (frameTask_) Scheduler::main().removeFrameHandler(frameTask_);
    // Zero means that no handler is registered, so repeated calls do nothing.
    frameTask_ = 0;
}

void DrawTolvo::clearChildren() {
    // Tweens of what leaves are dropped, so nothing old moves on after a fresh start.
    for (const auto& child : children()) Tweener::main().killTweensOf(child.get());
    removeChildren();
}

// --- pause and sound ---

void DrawTolvo::drawPause() {
    stopSound();
    pauseDrawing_ = true;
}

void DrawTolvo::drawUnpause() {
    pauseDrawing_ = false;
    // Between cards the sound stays off; the next onNewCardComplete starts it.
    if (drawingCard_) {
        stopSound();
        startSound();
    }
}

// Coming back to the display lifts any pause, including one an owner set with drawPause.
void DrawTolvo::onAdded() { drawUnpause(); }

void DrawTolvo::onRemoved() {
    // Closing an open view unpauses the replay, so the pause must come after it.
    closeMaximized();
    drawPause();
}

void DrawTolvo::startSound() {
    // The sound is created at first use and then kept for all players.
    if (!drawAudio) drawAudio = std::make_shared<platform::Sound>(DRAW_AUDIO_ASSET);
    if (drawAudioChannel) drawAudioChannel->stop();
    drawAudioChannel = drawAudio->play(DRAW_AUDIO_LOOPS);
    soundOwner_ = this;
}

void DrawTolvo::stopSound() {
    // Each card start stops whatever drawing sound plays; other stops touch only our own.
    if (drawAudioChannel && (soundOwner_ == this || soundOwner_ == nullptr)) {
        drawAudioChannel->stop();
        drawAudioChannel.reset();
        soundOwner_ = nullptr;
    }
}

}  // namespace game
