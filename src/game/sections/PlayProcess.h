#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/LiquidComponent.h"
#include "game/utils/FlowStep.h"
#include "game/frontend/SectionHooks.h"

namespace platform {
class Sprite;
}

namespace game {

class DrawTolvo;
class LoadTolvo;
class NoHintPoints;
class NoTolvo;
class SolveBox;
class Solved;

// The screen on which riddles are guessed one after another: it gets the next
// riddle (a loading panel meanwhile, an error panel with Retry when there is
// none), replays its drawing while the answer panel slides in, scores a solve
// and shows it on the result panel, whose Next starts the next riddle.
// Every operation may be overridden; the section's own handlers, delayed
// steps and calls reach the overrides.
class PlayProcess : public LiquidComponent, public SectionHooks {
public:
    static constexpr const char* SHOW_FILTERS = "showFilters";
    static constexpr const char* HIDE_FILTERS = "hideFilters";
    static constexpr int SOLVE_BOX_INDEX = 2;
    static constexpr int SOLVED_INDEX = 5;

    PlayProcess();
    ~PlayProcess() override;

    // --- placed in the artwork ---
    NoTolvo* noTolvo = nullptr;
    platform::MovieClip* multiplier = nullptr;
    platform::MovieClip* timeStamp = nullptr;
    DrawTolvo* drawTolvo = nullptr;
    LoadTolvo* loadingTolvo = nullptr;
    // On the display root while shown; held here the rest of the time.
    std::shared_ptr<NoHintPoints> noHintPoints;
    platform::Sprite* confettiHolder = nullptr;

    // --- made by the section ---
    std::shared_ptr<SolveBox> solveBox;
    std::shared_ptr<Solved> solved;
    platform::Point solveBoxPos;
    platform::Point solvedPos;
    platform::Point timeStampPos;
    platform::Point loadingPos;
    // Clock reading (ms since start) when the current riddle's replay began.
    double initialTimer = 0;
    // Seconds: solves this long or longer set no record and show no time badge.
    std::int32_t timeUsedLimit = 500;
    // Hint-bar progress, kept for the run only.
    double hintXP = 0;

    void setScreenSize(int width, int height) override;
    virtual void setScreenSize2(int width, int height);
    virtual void init();
    virtual void playNextTolvo();
    virtual void waitForTolvo();
    virtual void tolvoReady();
    virtual void tolvoError();
    virtual void loadTolvoError(double n);
    virtual void clicRetry();
    virtual void goPlay();
    virtual void hideLoading();
    virtual void showSolveBox();
    virtual void solveBoxReady();
    virtual void removeSolveBox();
    virtual void hideSolveBox();
    virtual void showHintBox();
    virtual void showNoHintBox();
    virtual void closeNoHintBox();
    virtual void cardSolved();
    virtual void cardBanned();
    virtual void cardPassed();
    virtual void cardFailed();
    virtual void showSolved();
    virtual void solvedReady();
    virtual void nextFromSolved();
    // Report on the result panel: reports the riddle just solved.
    virtual void reportSolved();
    virtual void hideSolved();
    virtual void divideSequence();
    virtual void showTimeStamp(double n);
    virtual void showMultiplier();
    virtual void hideMultiplier();
    virtual void showBreakChain(double n = 1);
    virtual void generateCelebration();
    virtual void dispose();

    // Cancels every pending step of the play flow (on the way to the language screen).
    void reset();

    // --- scoring, as the section applies it ---
    // Whole points of a time bonus for a solve of `ms` milliseconds: 50 less the
    // seconds used, halves up, never below 0.
    static int timeBonus(std::int64_t ms);
    // The time badge's text for a solve of `ms` milliseconds: "7.5s", "12.35s", "123s".
    static std::string timeText(std::int64_t ms);

private:
    void schedule(double delay, void (PlayProcess::*step)());
    // Stops listening for the riddle being waited for.
    void stopWaiting();
    void runStep(void (PlayProcess::*step)());
    void listenToPanel(bool on);
    // How a panel's slide ends, so a new layout can send it on to its new place.
    struct Slide {
        bool in = false;
        void (PlayProcess::*done)() = nullptr;
    };
    void slide(platform::DisplayObject* panel, Slide& how, bool in, void (PlayProcess::*done)());
    void startBadge(double scaleFrom, double scaleTo, int starFrame, const std::string& text);
    std::string riddleId() const;
    void hideTimeStamp();
    // The virtual screen width the panels slide in from and out to.
    double screenWidth() const;
    // The card row between the filter bar and the answer or result panel (or the hint bubble above it).
    void fitCardRow();
    static constexpr double HINT_GAP = 6;
    static constexpr double MIN_CARD_ROOM = 100;
    // Below the header and the filters: where the card row starts.
    static constexpr double CARD_ROW_TOP = 140;
    // Most the result panel stands above the bottom edge when docked.
    static constexpr double RESULT_MARGIN = 20;
    double cardsTop_ = 0;
    double panelTop_ = 0;
    double resultTop_ = 0;

    // One pending step of the play flow: a newer one overtakes it. A step cut
    // off by leaving runs when the section is set up again.
    FlowStep<PlayProcess> flow_;
    std::string lastPlayedRiddle_;
    bool listeningToPanel_ = false;
    Slide solveBoxSlide_;
    Slide solvedSlide_;
    bool solvedReported_ = false;
};

}  // namespace game
