#pragma once

#include <memory>
#include <vector>

#include "game/CreatedCard.h"
#include "game/StrokeCapture.h"
#include "game/frontend/LiquidComponent.h"
#include "platform/core/Scheduler.h"

namespace platform {
class PointerEvent;
class Shape;
class Sprite;
}  // namespace platform

namespace game {

class MiniCard;
class MultiLanguageButton;
class NewCardAnim;

// The drawing step: one card at a time on the drawing surface, drawn with a
// palette of 18 colours; undo takes back the last stroke, add puts the card
// on a pile of at most four, a tapped card of the pile can be deleted, and
// done hands the pile over in Data::createdCards and sends "complete".
// Every operation may be overridden; handlers and delayed steps reach the overrides.
class CreateStep2 : public LiquidComponent {
public:
    static constexpr int maxCards = riddle::DrawingString::MAX_CARDS;
    static constexpr double grosorPincel = 6;
    static constexpr double minArea = StrokeCapture::MIN_DISTANCE;
    static constexpr double marginSwatch = 74;
    static constexpr double originalFrameRate = 30;
    static constexpr double highFrameRate = 60;
    static constexpr int SWATCH_COUNT = 18;
    // The smallest screen laid out; smaller windows are laid out as this.
    static constexpr int MIN_WIDTH = 240;
    static constexpr int MIN_HEIGHT = 280;

    CreateStep2();
    ~CreateStep2() override;

    // --- placed in the artwork ---
    platform::MovieClip* cardToDraw = nullptr;
    platform::Sprite* creatingGraphics = nullptr;  // one shape per finished stroke
    platform::Sprite* liveStroke = nullptr;         // the stroke under the finger
    NewCardAnim* newCardAnim = nullptr;
    platform::Sprite* cardsDone = nullptr;
    MultiLanguageButton* bAdd = nullptr;
    MultiLanguageButton* bUndo = nullptr;
    MultiLanguageButton* bDone = nullptr;
    // In the step or, as the pop-up palette, on the display root.
    std::shared_ptr<platform::Sprite> swatches;
    platform::MovieClip* bSwatches = nullptr;
    platform::MovieClip* drawHere = nullptr;
    platform::MovieClip* maxCardsTxt = nullptr;
    platform::MovieClip* maxCardsReachedTxt = nullptr;
    platform::MovieClip* afterCard = nullptr;
    MultiLanguageButton* bCard = nullptr;
    MultiLanguageButton* bFinish = nullptr;
    platform::DisplayObject* bg1 = nullptr;

    // --- made in code ---
    std::shared_ptr<platform::MovieClip> removeButton;
    std::shared_ptr<platform::Sprite> swatchesCover;

    // --- state ---
    std::vector<std::shared_ptr<CreatedCard>> doneList;
    int currCard = 0;
    std::vector<riddle::StrokeRecord> datos;  // finished strokes of the card on the surface
    int trazoActual = 0;
    StrokeCapture capture;  // the stroke being drawn
    bool isDrawing = false;
    MiniCard* cardToDelete = nullptr;
    bool verticalProportion = false;
    int hw = 0;
    int hh = 0;
    // Whether the palette stands in the step (false: the pop-up palette).
    bool paletteInStep = true;

    virtual void init();
    virtual void inPlace();
    void setScreenSize(int width, int height) override;
    virtual void createSwatches();
    virtual void selectAnotherCard();
    virtual void putNewCard();
    virtual void newCardArrived();
    virtual void initCard();
    virtual void startDrawing(platform::PointerEvent& e);
    virtual void drawing();
    virtual void stopDrawing();
    virtual void undo();
    virtual void addCard();
    virtual void showDeleteCard(platform::PointerEvent& e);
    virtual void hideRemoveButton();
    virtual void removeRemoveButton();
    virtual void deleteCard();
    virtual void removeMiniCard(MiniCard* card);
    virtual void done();
    virtual void updateDoneCards(bool animate = true);
    virtual void openSwatches();
    virtual void closeSwatches();
    virtual void updateSwatchButtonColor();
    virtual void swatchChanged();
    virtual void dispose();

    // Bytes the drawing string has left for a new stroke on the surface's card.
    std::size_t drawingRoom() const;

    // A card lies on the surface (shown, or coming in).
    bool cardOnSurface() const;
    // Whether the pop-up palette is open.
    bool swatchesOpen() const;

private:
    void fade(platform::DisplayObject* o, double alpha, double seconds, double delay = 0);
    void hideNow(platform::DisplayObject* o);
    void setPaletteOpaque(bool on);
    void wireAfterCard(bool on);
    platform::Point pointerOnCard() const;
    void stopSampling();
    // The drawing has reached its size: the max note shows until undo or a deletion makes room.
    void showDrawingFull();
    void roomAgain();

    platform::Scheduler::TaskId sampler_ = 0;
    std::shared_ptr<platform::Shape> strokeShape_;
    platform::WeakRef listenedStage_;
    bool cardComing_ = false;
    bool drawingFull_ = false;
    int layoutWidth_ = MIN_WIDTH;
    int layoutHeight_ = MIN_HEIGHT;
};

}  // namespace game
