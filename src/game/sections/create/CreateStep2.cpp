/*
 * Lets the player draw a riddle's cards one at a time and gathers them in a pile. inPlace brings a
 * blank card, startDrawing and stopDrawing frame each stroke while a frame handler samples the
 * pointer, and addCard turns the strokes into a CreatedCard and a small picture on the pile. For
 * the card being drawn, the pictures in creatingGraphics, the strokes in datos and the count
 * trazoActual grow and shrink together. done copies the list into Data and sends COMPLETE.
 * setScreenSize works in units from the screen's centre and places everything for both
 * orientations.
 */
#include "game/sections/create/CreateStep2.h"

#include <algorithm>
#include <cmath>

#include "game/Constants.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/NewCardAnim.h"
#include "game/art/CardArt.h"
#include "game/art/CreateArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/MiniCard.h"
#include "game/sections/create/Swatch.h"
#include "platform/core/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::DisplayObject;
using platform::Ease;
using platform::Event;
using platform::MovieClip;
using platform::Point;
using platform::PointerEvent;
using platform::Prop;
using platform::Scheduler;
using platform::Sprite;
using platform::Stage;
using platform::TextField;
using platform::Tweener;

namespace {


constexpr double W1 = art::cardart::WIDTH;
// The pile: steps between its cards, and how far a tilted card at full pile
// scale reaches from its centre.
constexpr double LANDSCAPE_PITCH = 124;
// Each older card lies this many units further left when the screen stands upright.
constexpr double PORTRAIT_PITCH = 60;
constexpr double CARD_REACH = 82;
constexpr double H1 = art::cardart::HEIGHT;
// Standing upright the card keeps this far from the top (the header and the
// create bar under it) and from the bottom (the pile's band).
constexpr double PORTRAIT_TOP = 136;
constexpr double PORTRAIT_BOTTOM = 118;
// Units between undo, the palette's button and add; on a wide screen the
// column starts this far from the top (the header and the create bar).
constexpr double COLUMN_GAP = 10;
constexpr double LANDSCAPE_TOP = 130;

// A random angle between -range and +range: for tilt(15), a random value of 0.25 gives -15 + 30 *
// 0.25 = -7.5 degrees.
double tilt(double range) { return -range + 2 * range * platform::Random::main().next(); }

std::shared_ptr<MultiLanguageButton> captioned(const char* name) {
    auto b = std::make_shared<MultiLanguageButton>();
    art::create::buttonLook(*b, name);
    return b;
}

// A text of the catalogue in a field that keeps the artwork's style.
void setNoteText(TextField* t, const char* key) {
    if (!t) return;
    t->setDefaultTextFormat(t->getTextFormat());
    t->setText(Copies::getCopy(key));
}

}  // namespace

CreateStep2::CreateStep2() {
    setName("step2");
    auto band = art::create::band();
    bg1 = band.get();
    addChild(band);

    auto surface = art::create::drawingSurface();
    cardToDraw = surface.get();
    if (auto* ink = surface->child<Sprite>("ink")) {
        creatingGraphics = ink->child<Sprite>("creatingGraphics");
        liveStroke = ink->child<Sprite>("liveStroke");
    }
    // Finished strokes are drawn once into one picture; only the live stroke is drawn each frame.
    creatingGraphics->setCacheAsBitmap(true);
    addChild(surface);
    auto anim = std::make_shared<NewCardAnim>();
    anim->setName("newCardAnim");
    newCardAnim = anim.get();
    addChild(anim);
    auto prompt = art::create::drawHerePrompt();
    drawHere = prompt.get();
    addChild(prompt);

    // Made here but added after the buttons and the note. Later children are drawn above earlier
    // ones, so the pile's cards lie over the note and the done button lies over the cards.
    auto pile = std::make_shared<Sprite>();
    pile->setName("cardsDone");
    cardsDone = pile.get();

    auto add = captioned("bAdd");
    auto undoButton = captioned("bUndo");
    auto doneButton = captioned("bDone");
    bAdd = add.get();
    bUndo = undoButton.get();
    bDone = doneButton.get();
    // Undo is tapped often: it stays silent.
    bUndo->setSilent(true);
    addChild(add);
    addChild(undoButton);

    auto note = art::create::maxCardsNote();
    maxCardsTxt = note.get();
    addChild(note);
    addChild(pile);
    addChild(doneButton);
    auto reached = art::create::maxCardsReachedNote();
    maxCardsReachedTxt = reached.get();
    addChild(reached);

    auto palette = art::create::paletteButton();
    bSwatches = palette.get();
    addChild(palette);

    auto another = captioned("bCard");
    auto finish = captioned("bFinish");
    bCard = another.get();
    bFinish = finish.get();
    auto panel = art::create::afterCardPanel(another, finish);
    afterCard = panel.get();
    addChild(panel);

    // The delete button and the palette cover are made here.
    removeButton = art::create::removeButton();
    swatchesCover = std::make_shared<Sprite>();
    swatchesCover->setName("swatchesCover");
    for (DisplayObject* o : {static_cast<DisplayObject*>(drawHere), static_cast<DisplayObject*>(maxCardsReachedTxt)}) {
        // Both notes lie above the drawing surface, so they must not take the pointer: a press on
        // the prompt has to reach the card below and begin a stroke.
        o->setAlpha(0);
        o->setMouseEnabled(false);
        if (auto* c = dynamic_cast<platform::Container*>(o)) c->setMouseChildren(false);
    }
    newCardAnim->setVisible(false);
    cardToDraw->setVisible(false);
    afterCard->setVisible(false);

    createSwatches();

    bUndo->addEventListener(PointerEvent::CLICK, this, &CreateStep2::undo);
    bAdd->addEventListener(PointerEvent::CLICK, this, &CreateStep2::addCard);
    bDone->addEventListener(PointerEvent::CLICK, this, &CreateStep2::done);
    bSwatches->addEventListener(PointerEvent::CLICK, this, &CreateStep2::openSwatches);
    swatchesCover->addEventListener(PointerEvent::CLICK, this, &CreateStep2::closeSwatches);
    cardToDraw->addEventListener(PointerEvent::MOUSE_DOWN, this, &CreateStep2::startDrawing);
    newCardAnim->addEventListener(Event::COMPLETE, this, &CreateStep2::newCardArrived);
    // Connected after createSwatches has picked the first colour, so that pick does not arrive at
    // swatchChanged. The palette button's colour is therefore set directly below.
    if (Data::data) Data::data->addEventListener(Data::CHANGE_SWATCH, this, &CreateStep2::swatchChanged);
    updateSwatchButtonColor();

    addEventListener(Event::REMOVED_FROM_STAGE, this, &CreateStep2::dispose);
}

CreateStep2::~CreateStep2() {
    // The scheduler and Data live outside the step and would otherwise go on calling it after it
    // is gone.
    stopSampling();
    if (Data::data) Data::data->removeListenersOf(this);
    if (auto pin = listenedStage_.pin())
        if (auto* s = dynamic_cast<platform::EventDispatcher*>(pin.get())) s->removeListenersOf(this);
}

void CreateStep2::createSwatches() {
    swatches = std::make_shared<Sprite>();
    swatches->setName("swatches");
    std::vector<Swatch*> made;
    for (int i = 0; i < SWATCH_COUNT; ++i) {
        auto s = std::make_shared<Swatch>(i);
        s->setName("swatch" + std::to_string(i));
        // Three columns, filled row by row: swatch 7 goes to column 1, row 2.
        const int col = i % 3, row = i / 3;
        const auto b = s->getBounds(s.get());
        // Half the swatch's own size, rounded to a whole unit, plus whole grid steps: a swatch 41
        // wide in column 2 stands at x = 21 + 2 * marginSwatch.
        s->setPosition(std::floor(b.width / 2 + 0.5) + col * marginSwatch, std::floor(b.height / 2 + 0.5) + row * marginSwatch);
        swatches->addChild(s);
        made.push_back(s.get());
    }
    swatches->setCacheAsBitmap(true);
    addChild(swatches);
    // Building the step is the one place that sets the colour back to black.
    made.front()->clic();
}

// --- set-up ---

void CreateStep2::init() {
    // Empties the step for a new riddle: texts, pile, buttons and flags. It leaves the surface
    // hidden; the first card comes with inPlace. The chosen colour is not touched.
    setNoteText(drawHere->child<TextField>("create2DrawHere"), "create2DrawHere");
    setNoteText(maxCardsTxt->child<TextField>("txt"), "create2MaxCards");
    if (auto* t = maxCardsReachedTxt->child<TextField>("txt")) {
        setNoteText(t, "create2MaxCardsReached");
        t->setY(-t->textHeight() / 2);
    }
    setNoteText(afterCard->child<TextField>("box"), "create2CardAdded");
    drawHere->setAlpha(0);
    maxCardsReachedTxt->setAlpha(0);
    drawingFull_ = false;
    doneList.clear();
    currCard = 0;
    // The pointer leads to a card of the pile, so it is cleared before the pile is emptied.
    cardToDelete = nullptr;
    removeRemoveButton();
    cardsDone->removeChildren();
    // Cleared so that an arrival still under way is ignored by newCardArrived and does not open
    // the surface.
    cardComing_ = false;
    newCardAnim->gotoAndStop(1);
    newCardAnim->setVisible(false);
    cardToDraw->setVisible(false);
    for (DisplayObject* o : {static_cast<DisplayObject*>(bUndo), static_cast<DisplayObject*>(bAdd),
                             static_cast<DisplayObject*>(bDone), static_cast<DisplayObject*>(maxCardsTxt)})
        hideNow(o);
    // hideNow changes only alpha and visibility, so the mouse is switched off separately;
    // stopDrawing switches it on again.
    bAdd->setMouseEnabled(false);
    wireAfterCard(false);
    tweens().killTweensOf(afterCard);
    afterCard->setVisible(false);
    setPaletteOpaque(true);
}

void CreateStep2::inPlace() {
    // Does nothing while a card is on the surface or the pile is full, so a half-drawn card
    // survives a second call. After done with room left, it brings a fresh card.
    if (static_cast<int>(doneList.size()) < maxCards && !cardOnSurface()) selectAnotherCard();
}

// A card counts from the start of its arrival, because cardToDraw stays hidden until the animation
// has finished.
bool CreateStep2::cardOnSurface() const { return cardComing_ || cardToDraw->visible(); }

// --- beginning a card ---

void CreateStep2::selectAnotherCard() {
    setPaletteOpaque(true);
    wireAfterCard(false);
    // Stops the panel's delayed fade, which could otherwise still be running on the hidden panel.
    tweens().killTweensOf(afterCard);
    afterCard->setVisible(false);
    // currCard rises here and again in addCard, so card numbers have gaps. They only need to
    // differ, since deleteCard matches them by equality.
    ++currCard;
    putNewCard();
}

void CreateStep2::putNewCard() {
    cardComing_ = true;
    newCardAnim->setVisible(true);
    // Frame 1 is where the animation rests, so playing starts at frame 2 and runs until COMPLETE
    // calls newCardArrived.
    newCardAnim->gotoAndPlay(2);
}

void CreateStep2::newCardArrived() {
    newCardAnim->gotoAndStop(1);
    newCardAnim->setVisible(false);
    if (cardComing_) initCard();
}

void CreateStep2::initCard() {
    cardComing_ = false;
    // Pictures, strokes and count are cleared together. If one were left over, undo would remove a
    // picture and a stroke that do not belong to each other.
    creatingGraphics->removeChildren();
    liveStroke->removeChildren();
    trazoActual = 0;
    datos.clear();
    drawHere->setVisible(true);
    // A fade starts from the current alpha, so the prompt is set to 0 first.
    drawHere->setAlpha(0);
    fade(drawHere, 1, 0.5);
    cardToDraw->setVisible(true);
    cardToDraw->setMouseEnabled(true);
    cardToDraw->setButtonMode(true);
}

// --- drawing ---

Point CreateStep2::pointerOnCard() const {
    const Stage* s = stage();
    return s ? cardToDraw->globalToLocal(s->mousePosition()) : Point{};
}

void CreateStep2::startDrawing(PointerEvent& e) {
    // A second press during a stroke is ignored, so one stroke at a time is captured.
    if (isDrawing || !cardToDraw->visible()) return;
    auto* s = stage();
    if (!s) return;
    if (removeButton->parent()) hideRemoveButton();
    const Point p0 = StrokeCapture::within(cardToDraw->globalToLocal(e.stagePoint()));
    // Read once per stroke: a colour change affects the next stroke, not the one being drawn.
    const std::uint32_t color =
        Constants::swatches[static_cast<std::size_t>(Data::data ? Data::data->currSwatch() : 0)].color;
    // A full drawing takes no new stroke; the player can still add the card and finish.
    if (!capture.begin(color, p0, drawingRoom())) {
        // isDrawing is still false and no stage listener or sampler has been added, so there is
        // nothing to take back.
        showDrawingFull();
        return;
    }
    isDrawing = true;
    // Add disappears while the line is drawn, so it cannot be in the way; stopDrawing brings it
    // back.
    hideNow(bAdd);
    bAdd->setMouseEnabled(false);
    if (drawHere->alpha() > 0) fade(drawHere, 0, 0.25);

    strokeShape_ = std::make_shared<platform::Shape>();
    auto& g = strokeShape_->graphics();
    g.noLine();
    g.beginFill(color);
    // A filled dot as wide as the brush, so a tap without movement leaves a mark. It is drawn
    // without an outline, which would make it wider than the line that follows from its centre.
    g.drawCircle(p0.x, p0.y, grosorPincel / 2);
    g.endFill();
    g.lineStyle(grosorPincel, color, 1, platform::CapsStyle::Round, platform::JointStyle::Round);
    g.moveTo(p0.x, p0.y);
    liveStroke->addChild(strokeShape_);

    // A lift anywhere ends the stroke, and so does losing the app's focus.
    s->addEventListener(PointerEvent::MOUSE_UP, this, &CreateStep2::stopDrawing);
    s->addEventListener(Event::DEACTIVATE, this, &CreateStep2::stopDrawing);
    // Remembered so that stopSampling can remove the listeners from this same stage even when the
    // step has already left it. The reference is weak and does not keep the stage alive.
    listenedStage_ = platform::WeakRef(s);
    if (!sampler_)
        sampler_ = Scheduler::main().addFrameHandler(Scheduler::Phase::EnterFrame, Callback(this, &CreateStep2::drawing));
    // More frames give more pointer samples and a smoother line. stopDrawing and dispose set the
    // usual rate again.
    Scheduler::main().setFrameRate(highFrameRate);
}

void CreateStep2::drawing() {
    if (!isDrawing || !capture.active()) return;
    const Point p = pointerOnCard();
    // The visible line grows only when the capture takes the point, so the picture follows the
    // recorded stroke. Once the capture is full, the line stops growing but the stroke still ends
    // with the lift.
    if (capture.tick(p)) {
        const Point at = StrokeCapture::within(p);
        if (strokeShape_) strokeShape_->graphics().lineTo(at.x, at.y);
    } else if (capture.full()) {
        showDrawingFull();
    }
}

std::size_t CreateStep2::drawingRoom() const {
    // The drawing as it would be with this card added last: the cards before, an "X", this card's strokes, a "B".
    std::size_t used = CreatedCard::drawingOf(doneList).size() + (doneList.empty() ? 0 : 1);
    if (const auto card = riddle::DrawingString::writeCard(datos); !card.empty()) used += card.size() + 1;
    // Tested before subtracting because the sizes are unsigned: one byte over the limit has to
    // give 0, not a huge number. Earlier cards of 500 bytes and a present card of 200 use 500 + 1
    // + 200 + 1 = 702.
    return used < riddle::Limits::DRAWING_BYTES ? riddle::Limits::DRAWING_BYTES - used : 0;
}

void CreateStep2::showDrawingFull() {
    // drawing can call this on every frame once the capture is full; the flag starts the fade
    // once.
    if (drawingFull_) return;
    drawingFull_ = true;
    maxCardsReachedTxt->setVisible(true);
    fade(maxCardsReachedTxt, 1, 0.5);
}

void CreateStep2::roomAgain() {
    if (!drawingFull_) return;
    drawingFull_ = false;
    // The note stays while the pile is full of cards.
    if (static_cast<int>(doneList.size()) < maxCards && maxCardsReachedTxt->alpha() > 0) fade(maxCardsReachedTxt, 0, 0.5);
}

void CreateStep2::stopSampling() {
    // Can be called at any time, also twice: the handle and the stage reference are emptied, so a
    // second call finds nothing to remove.
    if (sampler_) Scheduler::main().removeFrameHandler(sampler_);
    sampler_ = 0;
    if (auto pin = listenedStage_.pin())
        if (auto* s = dynamic_cast<platform::EventDispatcher*>(pin.get())) {
            s->removeEventListener(PointerEvent::MOUSE_UP, this, &CreateStep2::stopDrawing);
            s->removeEventListener(Event::DEACTIVATE, this, &CreateStep2::stopDrawing);
        }
    listenedStage_ = {};
}

void CreateStep2::stopDrawing() {
    // A lift, a lost focus and dispose can all arrive for one stroke. The first ends it and the
    // others return here.
    if (!isDrawing) return;
    isDrawing = false;
    stopSampling();
    Scheduler::main().setFrameRate(originalFrameRate);
    if (strokeShape_) {
        // The stroke will not change any more, so it is cached and moves from the live layer to
        // the finished ones.
        strokeShape_->setCacheAsBitmap(true);
        creatingGraphics->addChild(strokeShape_);
    }
    strokeShape_.reset();
    // The stroke goes in last, as its picture did, so the last child and the last entry of datos
    // stay a pair for undo.
    datos.push_back(capture.end());
    ++trazoActual;
    fade(bUndo, 1, 0.3);
    fade(bAdd, 1, 0.3);
    bAdd->setMouseEnabled(true);
}

void CreateStep2::undo() {
    // The stroke being drawn is in neither list yet, so undo waits for its end.
    if (trazoActual <= 0 || isDrawing) return;
    if (creatingGraphics->numChildren() > 0) creatingGraphics->removeChildAt(creatingGraphics->numChildren() - 1);
    if (!datos.empty()) datos.pop_back();
    --trazoActual;
    // The removed stroke gives its bytes back to the drawing.
    roomAgain();
    // With no stroke left there is nothing to undo or add, so both buttons go.
    if (creatingGraphics->numChildren() == 0) {
        fade(bUndo, 0, 0.3);
        fade(bAdd, 0, 0.3);
        bAdd->setMouseEnabled(false);
    }
}

// --- the pile ---

void CreateStep2::addCard() {
    // The surface is hidden further down, so a second click while the button fades out stops here
    // and does not add the card twice.
    if (isDrawing || datos.empty() || !cardToDraw->visible()) return;
    bAdd->setMouseEnabled(false);
    fade(bAdd, 0, 0.3);
    fade(bDone, 1, 0.3);

    // The card's whole face at one pixel per unit, whatever size it is shown at.
    const int w = static_cast<int>(W1), h = static_cast<int>(H1);
    auto thumb = std::make_shared<platform::BitmapData>(w, h, true, 0);
    // Strokes are measured from the card's centre and pixels from its corner. On a card 300 wide,
    // a point at x = -100 lands on pixel 50, and the offset of -150 puts it back at -100 when the
    // picture is shown.
    thumb->draw(*creatingGraphics, platform::Matrix::translation(w / 2.0, h / 2.0));
    const Point offset{-w / 2.0, -h / 2.0};

    ++currCard;
    auto mini = std::make_shared<MiniCard>();
    mini->pos = currCard;
    // The small card starts at the size and place of the surface, so the drawing itself seems to
    // travel to the pile.
    mini->setScale(cardToDraw->scaleX());
    mini->setPosition(cardToDraw->x(), cardToDraw->y());
    mini->setButtonMode(true);
    mini->setMouseChildren(false);
    auto bitmap = std::make_shared<platform::Bitmap>(thumb, true);
    bitmap->setPosition(offset.x, offset.y);
    mini->creatingGraphics()->addChild(bitmap);
    mini->addEventListener(PointerEvent::CLICK, this, &CreateStep2::showDeleteCard);
    cardsDone->addChild(mini);

    auto card = std::make_shared<CreatedCard>();
    // The same number as mini->pos. It is the one link between the picture on the pile and its
    // entry in doneList.
    card->number = currCard;
    // The pile's card keeps its own strokes: the surface is cleared for the next.
    card->strokes = datos;
    card->thumbnail = thumb;
    card->thumbnailOffset = offset;
    doneList.push_back(card);
    // Runs after both the picture and the entry are in, since places come from the pile's children
    // and the note depends on doneList.
    updateDoneCards(true);
    cardToDraw->setVisible(false);

    if (static_cast<int>(doneList.size()) < maxCards) {
        afterCard->setVisible(true);
        afterCard->setAlpha(0);
        fade(afterCard, 1, 0.5, 0.2);
        wireAfterCard(true);
        // There is no card to draw on while the player chooses, so the palette is off until
        // selectAnotherCard or done.
        setPaletteOpaque(false);
    } else {
        maxCardsReachedTxt->setVisible(true);
        fade(maxCardsReachedTxt, 1, 0.5);
    }
    if (removeButton->parent()) hideRemoveButton();
    fade(bUndo, 0, 0.3);
}

void CreateStep2::showDeleteCard(PointerEvent& e) {
    auto* mini = dynamic_cast<MiniCard*>(e.currentTarget());
    if (!mini) return;
    cardToDelete = mini;
    // The button may still be waiting to hide, or be hiding, from an earlier tap. Without these
    // two lines it would vanish soon after appearing at the new card.
    tweens().killDelayedCallsTo(this, &CreateStep2::hideRemoveButton);
    tweens().killTweensOf(removeButton);
    removeButton->setMouseEnabled(true);
    // The pile stands at the step's origin, so its cards' coordinates also serve the button, which
    // is a child of the step.
    removeButton->setPosition(mini->x() - 60, mini->y() - 60);
    removeButton->setScale(0.25);
    removeButton->setAlpha(0);
    removeButton->addEventListener(PointerEvent::CLICK, this, &CreateStep2::deleteCard);
    addChild(removeButton);
    tweens().to(removeButton, 0.3, {{Prop::Scale, 1}, {Prop::Alpha, 1}}, {.ease = Ease::CubicOut});
    // Left untouched, the button goes away after three seconds.
    tweens().delayedCall(3, this, &CreateStep2::hideRemoveButton);
}

void CreateStep2::hideRemoveButton() {
    // When something else hides the button early, the waiting call is dropped so that it does not
    // hide the button a second time.
    tweens().killDelayedCallsTo(this, &CreateStep2::hideRemoveButton);
    // Off at once, so a tap during the fade does not delete.
    removeButton->setMouseEnabled(false);
    tweens().to(removeButton, 0.25, {{Prop::Y, removeButton->y() + 7}, {Prop::Scale, 0.25}, {Prop::Alpha, 0}},
                 {.ease = Ease::CubicIn, .overwrite = true, .onComplete = Callback(this, &CreateStep2::removeRemoveButton)});
}

void CreateStep2::removeRemoveButton() {
    tweens().killDelayedCallsTo(this, &CreateStep2::hideRemoveButton);
    tweens().killTweensOf(removeButton);
    // Matches the listener showDeleteCard adds. init and dispose also come here directly, when the
    // button may not be on display at all.
    removeButton->removeEventListener(PointerEvent::CLICK, this, &CreateStep2::deleteCard);
    if (auto* p = removeButton->parent()) p->removeChild(removeButton.get());
}

void CreateStep2::deleteCard() {
    // Copied first because the field is cleared below, before the card is used.
    MiniCard* mini = cardToDelete;
    hideRemoveButton();
    cardToDelete = nullptr;
    if (!mini || mini->parent() != cardsDone) return;
    const int number = mini->pos;
    // The entry goes at once while the picture shrinks for a moment longer, so doneList is the
    // true count and the pile may briefly show one card more.
    std::erase_if(doneList, [number](const auto& c) { return c->number == number; });
    mini->setMouseEnabled(false);
    mini->removeEventListener(PointerEvent::CLICK, this, &CreateStep2::showDeleteCard);
    tweens().to(mini, 0.25, {{Prop::Scale, 0.1}, {Prop::Alpha, 0}},
                 {.ease = Ease::CubicIn,
                  .overwrite = true,
                  .onComplete = Callback::keyed(this, mini, [this, mini] { removeMiniCard(mini); })});
    drawingFull_ = false;
    if (maxCardsReachedTxt->alpha() > 0) fade(maxCardsReachedTxt, 0, 0.5);
    // Applies when a full pile loses a card: with maxCards at 4, going from 4 to 3 leaves no
    // surface and no panel, so a new card is brought. If the panel is showing, the player chooses
    // there.
    if (doneList.size() == static_cast<std::size_t>(maxCards - 1) && !afterCard->visible() && !cardOnSurface())
        selectAnotherCard();
    if (doneList.empty()) fade(bDone, 0, 0.3);
}

void CreateStep2::removeMiniCard(MiniCard* card) {
    if (card && card->parent() == cardsDone) cardsDone->removeChild(card);
    // Places depend on the number of children, so the others close the gap only after the picture
    // has left.
    updateDoneCards(true);
}

void CreateStep2::done() {
    if (doneList.empty() || isDrawing) return;
    setPaletteOpaque(true);
    wireAfterCard(false);
    tweens().killTweensOf(afterCard);
    afterCard->setVisible(false);
    // Stored before COMPLETE is sent, so listeners find the cards in the model. doneList itself is
    // kept, and the pile is still there if the player returns.
    if (Data::data) Data::data->createdCards = doneList;
    dispatchEvent(Event::COMPLETE);
}

void CreateStep2::updateDoneCards(bool animate) {
    const int n = cardsDone->numChildren();
    for (int i = 0; i < n; ++i) {
        auto* card = cardsDone->getChildAt(i);
        // Steps back from the newest card, which is the last child and has d = 0.
        const double d = n - 1 - i;
        double x, y, scale;
        if (verticalProportion) {
            // The newest card stays clear of the done button on narrow screens.
            const double newest = std::min(112.0, hw - 82 - 0.8 * art::create::DONE_HALF_WIDTH - 62);
            // With a pitch of 60, the card two before the newest stands 120 units to its left.
            x = newest - PORTRAIT_PITCH * d;
            // Tilted cards stay on the screen.
            y = hh - 66;
            scale = 0.25;
        } else {
            // Four cards fit between the note and the done button, the newest
            // just above the button: on short screens they overlap more.
            const double p = std::clamp((bDone->y() - maxCardsTxt->y() - 40) / 520, 0.05, 1.0);
            const double top = maxCardsTxt->y() + art::create::NOTE_HEIGHT + 8;
            const double bottom = bDone->y() - art::create::DONE_HALF_HEIGHT - 8;
            // Four cards need three steps plus one reach at each end. With p = 0.5 and 200 units
            // free, (200 - 82) / 3 gives about 39, so the cards overlap more than at 62. With no
            // room the pitch is 0 and they lie on one another.
            const double pitch = std::clamp((bottom - top - 2 * CARD_REACH * p) / 3, 0.0, LANDSCAPE_PITCH * p);
            x = hw - 80;
            y = bottom - CARD_REACH * p - pitch * d;
            scale = 0.34 * p;
        }
        x = std::trunc(x);
        y = std::trunc(y);
        // Drawn anew at each call, so the whole pile shifts its tilts whenever it is arranged.
        const double r = tilt(15);
        // A card on its way out keeps shrinking.
        if (!card->mouseEnabled()) continue;
        if (animate)
            tweens().to(card, 0.5, {{Prop::X, x}, {Prop::Y, y}, {Prop::Scale, scale}, {Prop::Rotation, r}},
                         {.ease = Ease::CubicInOut, .overwrite = true});
        else {
            // A move still running would pull the card back to its place in the old layout.
            tweens().killTweensOf(card);
            card->setPosition(x, y);
            card->setScale(scale);
            card->setRotation(r);
        }
    }
    const auto count = doneList.size();
    // The note shows with one to three cards; it is hidden with an empty pile and with four.
    fade(maxCardsTxt, count >= 1 && count <= 3 ? 1 : 0, 0.5);
}

// --- the palette ---

void CreateStep2::setPaletteOpaque(bool on) {
    // Works on alpha and the mouse, not on visibility, because setScreenSize uses the visibility
    // of bSwatches to say whether the palette needs its button.
    swatches->setAlpha(on ? 1 : 0);
    swatches->setMouseChildren(on);
    bSwatches->setAlpha(on ? 1 : 0);
    bSwatches->setMouseEnabled(on);
}

void CreateStep2::openSwatches() {
    auto* layer = popUpLayer(*this);
    // Needs a layer other than the step itself; a palette already placed in the step has no need
    // to pop up.
    if (!layer || layer == this || paletteInStep) return;
    // The cover goes in first so that it lies under the swatches: a click on a swatch picks a
    // colour and a click beside them closes the palette.
    layer->addChild(swatchesCover);
    layer->addChild(swatches);
}

void CreateStep2::closeSwatches() {
    // The cover's parent tells whether the palette is open, so closing a closed palette does
    // nothing.
    if (!swatchesCover->parent()) return;
    swatchesCover->parent()->removeChild(swatchesCover.get());
    // A palette that belongs to the step stays there; only a popped-up one is taken off.
    if (!paletteInStep && swatches->parent()) swatches->parent()->removeChild(swatches.get());
}

bool CreateStep2::swatchesOpen() const { return swatchesCover->parent() != nullptr; }

void CreateStep2::updateSwatchButtonColor() {
    if (auto* border = bSwatches->child<MovieClip>("swatchBorder")) border->gotoAndStop(2);
    const int n = Data::data ? Data::data->currSwatch() : 0;
    tweens().to(bSwatches->getChildByName("bgSwatch"), 0.1, {{Prop::Tint, 1}},
                 {.tintColor = Constants::swatches[static_cast<std::size_t>(n)].color});
}

void CreateStep2::swatchChanged() {
    // Picking a colour also closes a popped-up palette, so one tap is enough.
    updateSwatchButtonColor();
    closeSwatches();
}

// --- layout ---

void CreateStep2::setScreenSize(int width, int height) {
    width = std::max(width, MIN_WIDTH);
    height = std::max(height, MIN_HEIGHT);
    layoutWidth_ = width;
    layoutHeight_ = height;
    hw = width / 2;
    hh = height / 2;
    // A screen slightly wider than high still counts as upright: at 1000 by 950, 950 is more than
    // 900.
    verticalProportion = height > 0.9 * width;
    // The band keeps its rotation and size from the previous layout, so both are reset before the
    // new ones are set.
    bg1->setRotation(0);
    bg1->setScale(1);
    // A popped-up palette was placed for the old size, so it is closed before paletteInStep is
    // worked out again.
    closeSwatches();

    double scale;
    if (verticalProportion) {
        maxCardsTxt->setPosition(-hw + 10, hh - 100);
        maxCardsTxt->gotoAndStop(2);
        bg1->setPosition(hw, hh);
        bg1->setRotation(180);
        bg1->setHeight(110);
        bg1->setWidth(width);
        maxCardsReachedTxt->setPosition(0, hh - 200);
        maxCardsReachedTxt->gotoAndStop(2);
        bDone->setPosition(hw - 82, hh - 88);
        bDone->setScale(0.8);
        // Between the create bar under the header and the pile's band at the bottom.
        scale = std::min((height - PORTRAIT_TOP - PORTRAIT_BOTTOM) / H1, (width - 90) / W1);
    } else {
        maxCardsTxt->setPosition(hw - 164, -hh + 125);
        maxCardsTxt->gotoAndStop(1);
        bg1->setPosition(hw - art::create::PILE_BAND_RIGHT - art::create::PILE_BAND_WIDTH / 2, -hh + 125);
        bg1->setRotation(90);
        bg1->setHeight(art::create::PILE_BAND_WIDTH);
        bg1->setWidth(height - 125);
        maxCardsReachedTxt->setPosition(hw - 300, 20);
        maxCardsReachedTxt->gotoAndStop(1);
        bDone->setPosition(hw - 120, hh - 114);
        bDone->setScale(1);
        scale = (height - 150) / H1;
    }
    // Landscape: undo and add stand in a column between the card and the pile's band.
    bAdd->setScale(0.7);
    bUndo->setScale(0.7);
    bAdd->setRotation(0);
    bUndo->setRotation(0);
    const double pileLeft = hw - art::create::PILE_BAND_RIGHT - art::create::PILE_BAND_WIDTH;
    // Measured after the buttons have their scale of 0.7, since the column has to hold them at the
    // size shown.
    const double column = std::max(bAdd->width(), bUndo->width()) + 16;
    // On a wide screen the card also has to leave room for the column and the band on its right
    // and 10 units on its left.
    if (!verticalProportion) scale = std::min(scale, (pileLeft - column + hw - 10) / W1);
    // The subtractions above can go to zero or below on a small screen; the floor keeps the card's
    // scale positive.
    scale = std::max(scale, 0.05);
    cardToDraw->setScale(scale);
    const double w = W1 * scale, h = H1 * scale;
    if (verticalProportion) {
        // The card's left edge stands 10 units from the screen's. Its centre lies at y = (136 -
        // 118) / 2 = 9, halfway between the two bands.
        cardToDraw->setPosition(-hw + 10 + w / 2, (PORTRAIT_TOP - PORTRAIT_BOTTOM) / 2.0);
        // The free strip runs from the card's right edge at -hw + 10 + w to the screen's at hw, so
        // its middle is w / 2 + 5. The button stands close to that, turned on its end to suit the
        // narrow strip.
        bAdd->setPosition(w / 2, cardToDraw->y() + 0.3 * h);
        bAdd->setRotation(90);
    } else {
        // Centred unless the column needs the room: with pileLeft 300, a column of 80 and a card
        // 500 wide, the centre moves to 300 - 80 - 250 = -30.
        cardToDraw->setPosition(std::min(pileLeft - column - w / 2, 0.0), 60);
        const double right = cardToDraw->x() + w / 2;
        bAdd->setPosition((right + pileLeft) / 2, cardToDraw->y() + 0.3 * h);
    }
    const double sx = cardToDraw->x(), sy = cardToDraw->y();
    newCardAnim->setScale(scale);
    newCardAnim->setPosition(sx, sy);
    bUndo->setRotation(bAdd->rotation());
    bUndo->setPosition(bAdd->x(), sy - 0.3 * h);

    // Palette fit: in the step when it fits well enough, else behind the palette button.
    swatches->setScale(1);
    const auto pb = swatches->getBounds(swatches.get());
    // The room to the left of the card. Upright this is just the 10-unit margin, which makes ps at
    // least 2, so that layout uses the palette button.
    const double roomX = hw + sx - w / 2, roomY = height - 170;
    const bool fits = roomX > 0 && roomY > 0;
    // How many times too large the palette is, and at least 1 so that it is not enlarged. A
    // palette 180 by 300 in a room of 160 by 250 gives the larger of 1.25 and 1.2, so it is drawn
    // at 1 / 1.25 = 0.8.
    const double ps = fits ? std::max({std::abs((pb.width + 20) / roomX), std::abs(pb.height / roomY), 1.0}) : 0;
    // Beyond 1.7 the swatches would be drawn below about 0.59 of their size, so the button takes
    // over.
    paletteInStep = fits && ps < 1.7;
    if (paletteInStep) {
        swatches->setScale(1 / ps);
        // The scaled bounds' own origin is subtracted, so the visible edge is placed and not the
        // sprite's zero point.
        swatches->setPosition(-hw + (roomX - pb.width / ps) / 2 - pb.x / ps, -hh + 135 - pb.y / ps);
        if (swatches->parent() != this) addChild(swatches);
        bSwatches->setVisible(false);
    } else {
        bSwatches->setVisible(true);
        bSwatches->setPosition(bAdd->x(), sy);
        bSwatches->setScale(verticalProportion ? 0.85 : 1);
        // Out of the step until openSwatches puts it in the pop-up layer. The position below
        // counts from the left and top for that layer, unlike the step's own, which count from the
        // centre.
        if (swatches->parent() == this) removeChild(swatches.get());
        swatches->setPosition(width - 30 - pb.width, (height - pb.height) / 2);
    }

    // Undo above, add below and the palette's button between them: never closer
    // than their own lengths, and all three between the bars above and the pile's
    // band below (smaller where the column is short).
    {
        const double top = -hh + (verticalProportion ? PORTRAIT_TOP : LANDSCAPE_TOP);
        const double bottom = hh - (verticalProportion ? PORTRAIT_BOTTOM : COLUMN_GAP);
        // Heights as seen in the step, with rotation and scale included. Undo and add count even
        // while hidden, so the column does not shift when they fade in; a hidden palette button
        // takes no room.
        auto length = [this](DisplayObject* o) { return o->visible() || o != bSwatches ? o->getBounds(this).height : 0.0; };
        const double needed = length(bUndo) + length(bSwatches) + length(bAdd) + 4 * COLUMN_GAP;
        if (needed > bottom - top && needed > 0) {
            // All three shrink by the same factor: 400 units needed in 300 give 0.75.
            const double k = (bottom - top) / needed;
            for (DisplayObject* o : {static_cast<DisplayObject*>(bUndo), static_cast<DisplayObject*>(bAdd),
                                     static_cast<DisplayObject*>(bSwatches)})
                o->setScale(o->scaleX() * k);
        }
        const double swatch = length(bSwatches);
        // The distance from the middle to the nearest edge of undo or add: a palette button 60
        // high gives 30 + 10 = 40, none gives 5.
        const double between = swatch > 0 ? swatch / 2 + COLUMN_GAP : COLUMN_GAP / 2;
        // Low bound first: a column filled to the last unit may round either way.
        auto keep = [](double v, double low, double high) { return std::max(low, std::min(v, high)); };
        // Measured again, because the buttons may just have been made smaller.
        const double up = length(bUndo), down = length(bAdd);
        const double mid = keep(sy, top + up + between + COLUMN_GAP, bottom - down - between - COLUMN_GAP);
        // Undo prefers the height 0.3 of the card above its centre, but gives way to the middle.
        // With mid and sy at 0, between 40 and up 60, a card 500 high puts it at -150, while one
        // 200 high puts it at -70 and not at -60. The line below mirrors this for add.
        bUndo->setY(keep(std::min(sy - 0.3 * h, mid - between - up / 2), top + up / 2 + COLUMN_GAP, mid - between - up / 2));
        bAdd->setY(keep(std::max(sy + 0.3 * h, mid + between + down / 2), mid + between + down / 2,
                        bottom - down / 2 - COLUMN_GAP));
        if (!paletteInStep) bSwatches->setPosition(bAdd->x(), mid);
    }
    drawHere->setPosition(sx, sy);
    drawHere->setScale(0.8 * scale);
    afterCard->setPosition(verticalProportion ? 0 : -55, sy);
    afterCard->setScale(1);
    // Comes after the note and the done button have their places, because the pile is fitted
    // between them. It does not animate, so the cards are at once where the new layout wants them.
    updateDoneCards(false);
    art::create::drawCover(swatchesCover->graphics(), width, height);
}

// --- helpers ---

void CreateStep2::fade(DisplayObject* o, double alpha, double seconds, double delay) {
    if (!o) return;
    // A faded-out object is invisible, so it has to be shown before its alpha can rise.
    if (alpha > 0) o->setVisible(true);
    platform::TweenOptions opt{.ease = Ease::QuadOut, .delay = delay, .overwrite = true};
    // Hidden at the end of a fade-out, so a transparent object does not go on taking clicks. As
    // each fade overwrites the one before, an object shown again in the meantime stays visible.
    if (alpha <= 0) opt.onComplete = Callback::keyed(this, o, [o] { o->setVisible(false); });
    tweens().to(o, seconds, {{Prop::Alpha, alpha}}, opt);
}

void CreateStep2::hideNow(DisplayObject* o) {
    // A fade still running would raise the alpha again, so it is stopped first.
    tweens().killTweensOf(o);
    o->setAlpha(0);
    o->setVisible(false);
}

void CreateStep2::wireAfterCard(bool on) {
    // The panel's buttons are heard only while the panel is offered, so a late click on them
    // cannot start another card.
    if (on) {
        bCard->addEventListener(PointerEvent::CLICK, this, &CreateStep2::selectAnotherCard);
        bFinish->addEventListener(PointerEvent::CLICK, this, &CreateStep2::done);
    } else {
        bCard->removeEventListener(PointerEvent::CLICK, this, &CreateStep2::selectAnotherCard);
        bFinish->removeEventListener(PointerEvent::CLICK, this, &CreateStep2::done);
    }
}

void CreateStep2::dispose() {
    // Leaves the pile and the strokes as they are; clearing them is left to init.
    removeRemoveButton();
    // A stroke under the finger ends here, as if the finger had lifted.
    stopDrawing();
    // stopDrawing returns early when no stroke is running, so the sampler and the frame rate are
    // put right here in any case.
    stopSampling();
    Scheduler::main().setFrameRate(originalFrameRate);
    closeSwatches();
}

}  // namespace game
