#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/LiquidComponent.h"
#include "platform/core/Scheduler.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "riddle/DrawingString.h"

namespace platform {
class PointerEvent;
class Shape;
class Sprite;
}  // namespace platform

namespace game {

class NewCardAnim;

// Replays a riddle's drawing stroke by stroke, as if a hand drew it, on up to
// four cards that then stand in a fanned row; after the last card a tap on
// any card shows it enlarged over the whole screen. Sends "complete" when the
// last card has been drawn and the cards have become tappable.
class DrawTolvo : public LiquidComponent {
public:
    static constexpr int maxCards = riddle::DrawingString::MAX_CARDS;
    static constexpr int MIN_SPEED = 7;
    static constexpr double margin = 196;
    static constexpr const char* DRAW_AUDIO_ASSET = "sounds/draw.wav";
    static constexpr int DRAW_AUDIO_LOOPS = 10000;
    static constexpr double CARD_SCALE_DRAWING = 0.85;
    static constexpr double CARD_SCALE_DONE = 0.75;
    static constexpr unsigned FLY_AWAY_TINT = 0x9FECFF;
    static constexpr double ENLARGED_ROTATION = -4;
    // A finished card stands tilted by up to this many degrees either way, 8 units above the row's middle.
    static constexpr double MAX_TILT = 7;
    static constexpr double ROW_RISE = 8;

    // Width and height, in the player's own units, of a finished row of n
    // cards (1 to 4) and of the card being drawn, whichever is larger: what
    // the layout fits into the screen's width and the height allowed.
    static double rowWidth(int n);
    static double rowHeight();

    // The looping drawing sound and its one playing instance, shared by all
    // players so that only one drawing sound plays at a time.
    static std::shared_ptr<platform::Sound> drawAudio;
    static std::shared_ptr<platform::SoundChannel> drawAudioChannel;

    DrawTolvo();
    ~DrawTolvo() override;

    // Starts a replay of a plain drawing string, replacing whatever was shown.
    void init(const std::string& drawing);
    // The height the cards may use, in the owner's units; lays out at once.
    void setVerticalSpace(double v);
    // Records the logical screen size; does not lay out.
    void setScreenSize(int width, int height) override;
    // Flies every card away and empties the player 0.6 s later.
    void removeCards();
    // Stops everything and removes all cards at once.
    void dispose();
    void drawPause();
    void drawUnpause();

    // --- what the replay is doing (owners, tests) ---
    int currCard() const { return currCard_; }
    // Replay steps per frame for a card of `points` points: max(7, floor(P / 25 / CARD_DRAW_TIME)).
    static int speedFor(std::uint64_t points);
    // A card with a stroke without "A" replays at the slowest pace.
    static int speedOf(const riddle::DrawingString::ReadCard& card);
    int speed() const { return speed_; }
    bool drawingCard() const { return drawingCard_; }
    bool pauseDrawing() const { return pauseDrawing_; }
    int trazoActual() const { return trazoActual_; }
    int counter() const { return counter_; }
    // Pieces of the drawing string (also those past the fourth).
    std::size_t pieceCount() const { return pieceCount_; }
    double verticalSpace() const { return verticalSpace_; }
    // Card slot i (0 to 3), or null when it was not made in this replay.
    platform::MovieClip* card(int i) const;
    NewCardAnim* newCard() const { return newCard_.get(); }
    platform::MovieClip* paintingHand() const { return paintingHand_.get(); }
    platform::DisplayObject* maximizedCard() const { return maximizedCard_.get(); }
    platform::Sprite* cardCover() const { return cardCover_.get(); }
    platform::Sprite* cardHolder() const { return cardHolder_.get(); }
    // Replays that have started since construction (stale delayed steps compare it).

private:
    void layout();
    // Fits the open enlarged view to the whole screen, in its layer's units.
    void placeEnlargedView();
    void startCardEntry();
    void onNewCardComplete();
    void onFrame();
    // One replay step; false when the card has ended.
    bool step();
    bool passOver();
    void cardEnd();
    void drawingEnd();
    void finishCardNow();
    void openCard(platform::PointerEvent& e);
    void closeMaximized();
    void onAdded();
    void onRemoved();
    void stopNewCard();
    void stopFrameTicks();
    void unwireCard(int i);
    void stopSound();
    void startSound();
    void clearChildren();
    // Stops the replay and drops its cards, leaving the drawing's pieces be.
    void clearReplay();

    std::vector<std::string> cards_;  // the first four pieces
    std::size_t pieceCount_ = 0;
    int currCard_ = 0;
    std::shared_ptr<platform::MovieClip> slots_[maxCards];
    std::shared_ptr<platform::Sprite> drawingOf_;  // the drawing container of the card being drawn
    riddle::DrawingString::ReadCard trazos_;
    int trazoActual_ = 0;
    int counter_ = 0;
    std::shared_ptr<platform::Shape> strokeShape_;  // the shape of the stroke being drawn, if it draws
    int speed_ = MIN_SPEED;
    bool drawingCard_ = false;
    bool pauseDrawing_ = false;
    int currW_ = 10;
    int currH_ = 10;
    double verticalSpace_ = 10;
    double drawPosX_ = 0;
    std::shared_ptr<NewCardAnim> newCard_;  // the entry under way
    // The one flying card every entry uses: the pictures of its sides are drawn once.
    std::shared_ptr<NewCardAnim> flyingCard_;
    std::shared_ptr<platform::MovieClip> paintingHand_;
    std::shared_ptr<platform::Sprite> cardCover_;
    std::shared_ptr<platform::Sprite> cardHolder_;
    double enlargedScale_ = 1;  // of the enlarged card, in stage pixels per unit of the card
    std::shared_ptr<platform::DisplayObject> maximizedCard_;
    platform::Point maximizedCoords_;
    double maximizedRot_ = 0;
    platform::Scheduler::TaskId frameTask_ = 0;
    // What the current replay has scheduled; a new or cleared replay ends it.
    platform::WorkScope replay_;
    platform::Tweens replayTweens();
    static const DrawTolvo* soundOwner_;
};

}  // namespace game
