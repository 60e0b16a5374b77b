#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ShellFixture.h"

namespace platform {
class DisplayObject;
}
namespace game {
class InteractiveTutorial;
class OneMyTolvo;
}  // namespace game

namespace testing_support {

// One broken rule of the shell, as SoakChecks finds it.
struct SoakFault {
    // The rule, the same words for every occurrence, so findings can be grouped.
    std::string kind;
    // What was seen this time.
    std::string detail;
};

// The rules the shell keeps while the player moves between sections, checked
// on what the game shows: which sections stand in the holder, where the
// extra bars are, who holds the tutorial bubble, what a finger would hit,
// the My Tolvo list and the saved files. Structural only: a bar or a section
// mid-slide is fine, one settled in the wrong place is not.
class SoakChecks {
public:
    // After a step; `settled`: the clock has run long enough since the last
    // input for every slide, bar and delayed step to have ended.
    std::vector<SoakFault> check(game::Tolvo& main, platform::HeadlessHost& host, bool settled);
    // The player asked for a replay in My Tolvo: a replay on screen is theirs.
    void rowTapped() { myTolvoFresh_ = false; }

private:
    std::string lastSection_;
    double lastFiltersY_ = -1e9;
    double lastCreateY_ = -1e9;
    bool filtersLegit_ = false;
    bool createLegit_ = false;
    // The section holding the bubble at the last check, and whether it took it while current.
    std::string bubbleHolder_;
    bool holderTookItCurrent_ = false;
    // My Tolvo came in again and no row was tapped since.
    bool myTolvoFresh_ = false;
};

// The whole game on the headless host, driven by a small vocabulary of a
// player's steps; the scripted connection answers every call by itself.
// A walk's steps are written as text, so a walk that fails can be replayed
// exactly (the clock is virtual and every random choice seeded):
//   launch:SEED:first|done:PRESET:landscape|portrait:KEYBOARD:ID+ID..:FAILPERCENT
//   tap:NAME  tap:NAME@X,Y  at:X,Y  back  wait:MS  settle (4 s, then the settled checks)
//   resize:PRESET:landscape|portrait  stroke  type:TEXT  pick:COMBO=INDEX  solve  header:BUTTON
class NavigationSoak : public ShellFixture {
protected:
    // How a walk starts: a new game in English on a preset screen.
    struct Launch {
        std::uint32_t seed = 1;
        bool firstTime = false;
        std::string preset = "tablet";
        bool portrait = false;
        // Pixels of an on-screen keyboard (0: none).
        int keyboard = 0;
        // Riddles the player has published, by id.
        std::vector<int> mine;
        // Of every hundred calls, how many the server fails.
        int failPercent = 0;
        // The tutorial file the game starts with, when given (not written in a log).
        std::string tutorialFile;
        std::string text() const;
        static Launch parse(const std::string& step);
    };

    // A fresh host and game, up to the main menu.
    void launch(const Launch& l);

    // --- the steps ---
    // Taps the middle of the topmost shown object of that name whose middle
    // lies on the screen; false when there is none.
    bool tap(const std::string& name);
    // Taps the middle of `o` when it lies on the screen, whatever is there.
    bool tap(const platform::DisplayObject& o);
    void tapAt(double x, double y);
    void back();
    void wait(double ms);
    // The pixel size of a preset ("small-phone", "large-phone", "tablet") in an orientation.
    void resize(const std::string& preset, bool portrait);
    // A few strokes across the drawing surface in view.
    bool stroke();
    // Types into the answer field in view.
    bool type(const std::string& text);
    // Chooses item `index` of the drop-down of that name in view.
    bool pick(const std::string& combo, int index);
    // The current riddle's answer into the answer panel, then OK.
    bool solve();
    // Unfolds the header menu and taps one of its buttons.
    bool headerMenu(const std::string& button);

    // --- what the steps look at ---
    // The tutorial bubble while it is up (on the display and not shrinking away), else null.
    game::InteractiveTutorial* bubbleUp() const;
    // The rows of the My Tolvo list.
    std::vector<game::OneMyTolvo*> myTolvoRows() const;
    // Shown all the way up and not faded out.
    static bool seen(const platform::DisplayObject& o);
    // Whether a finger at the middle of `o` reaches it.
    bool takesTapAtMiddle(const platform::DisplayObject& o) const;

    // Runs a step written as in a walk's log; false when it acts on nothing shown.
    bool run(const std::string& step);

    // --- the server: every pending call ends, some (Launch::failPercent) with a fault ---
    void answerCalls();

    // --- walks ---
    struct Finding {
        std::size_t step;
        SoakFault fault;
    };
    struct Walk {
        std::vector<std::string> steps;
        std::vector<Finding> findings;
        // Steps spent on each screen (and create step), to see what a walk reached.
        std::map<std::string, int> visits;
    };
    // A seeded random walk of `length` steps from the launch of that seed, for
    // a first-time player or one past the tutorial; stops at the first broken
    // rule unless `keepGoing`.
    Walk randomWalk(std::uint32_t seed, bool firstTime, int length, bool keepGoing);
    // The steps of a log (the first one a launch), checked as a walk is.
    Walk replay(const std::vector<std::string>& steps, bool keepGoing);
    // The walk's failure as a test failure, with its steps to replay it.
    void report(const Walk& w, const std::string& label);

    // The launch of a seed's walk: its screen, keyboard and published riddles.
    static Launch launchFor(std::uint32_t seed);

    // What a finger can tap now: objects with a click handler whose middle is on the screen and hits them.
    struct Target {
        platform::DisplayObject* object;
        double x, y;
    };
    std::vector<Target> tappable();

    SoakChecks checks;

private:
    std::string nextStep(std::mt19937& rng);
    // Runs a step and checks; true when the walk may go on.
    bool stepAndCheck(Walk& w, const std::string& step, bool keepGoing);
    // TOLVO_SOAK_TRACE: every step, the screen after it and what can be tapped.
    bool trace_ = false;
    // The screen the walk is on, and whether it stays to play it through.
    std::string walkedOn_;
    bool staying_ = false;
    int stepsHere_ = 0;
    int nextRiddleId_ = 5000;
    int failPercent_ = 0;
    std::uint32_t seed_ = 0;
};

}  // namespace testing_support
