#pragma once

#include <memory>

#include "platform/display/Geometry.h"
#include "platform/display/MovieClip.h"

// The answer panels and the result panels. Each builder fills the panel's
// clip with the named children its game class looks up (`background` with
// `space`, `inputBox`, `categoryBox`, `hintBox`, `matchBox`, `hand`,
// `pointingHand`; `tolvobg`, `solvedBg`, `solvedTitle`, `answerBox`,
// `scores`, `colors`) and dresses and places the buttons the game class made.
namespace game::art::play {

// One layout of the big answer panel: its named positions, in the panel's own units.
struct BigAnswerLayout {
    bool compact;
    platform::Point hint;
    double okX;
    double passX;
    platform::Point report;
    double categoryX;
    double inputX;
    double backgroundX;
    int backgroundFrame;
    double pointingHandX;
    // Where the hint bubble's tip points from, above the subcategory line so both stay readable.
    double hintTipY;
};
inline constexpr BigAnswerLayout BIG_ANSWER_WIDE{.compact = false,
                                                 .hint = {.x = -473, .y = 17},
                                                 .okX = 113,
                                                 .passX = 219,
                                                 .report = {.x = 336, .y = 69},
                                                 .categoryX = -262,
                                                 .inputX = -367,
                                                 .backgroundX = -375,
                                                 .backgroundFrame = 1,
                                                 .pointingHandX = -385,
                                                 .hintTipY = -54};
inline constexpr BigAnswerLayout BIG_ANSWER_COMPACT{.compact = true,
                                                    .hint = {.x = -330, .y = -85},
                                                    .okX = 143,
                                                    .passX = 249,
                                                    .report = {.x = -341, .y = 127},
                                                    .categoryX = -232,
                                                    .inputX = -337,
                                                    .backgroundX = -345,
                                                    .backgroundFrame = 2,
                                                    .pointingHandX = -355,
                                                    .hintTipY = -105};

// One layout of the small answer panel.
struct SmallAnswerLayout {
    bool compact;
    platform::Point hint;
    platform::Point pass;
    platform::Point report;
    int backgroundFrame;
};
inline constexpr SmallAnswerLayout SMALL_ANSWER_WIDE{.compact = false,
                                                     .hint = {.x = 267, .y = -34},
                                                     .pass = {.x = 374, .y = -34},
                                                     .report = {.x = 592, .y = -34},
                                                     .backgroundFrame = 2};
inline constexpr SmallAnswerLayout SMALL_ANSWER_COMPACT{.compact = true,
                                                        .hint = {.x = -251, .y = 74},
                                                        .pass = {.x = -144, .y = 74},
                                                        .report = {.x = 149, .y = 74},
                                                        .backgroundFrame = 1};

// The answer's text starts this far inside its frame `space`.
inline constexpr double ANSWER_INSET = 12;
// Frames of the answer field's frame `space`: calm, and red after a miss.
inline constexpr int SPACE_NORMAL = 1;
inline constexpr int SPACE_MISSED = 2;

// The buttons of an answer panel, made by its game class.
struct AnswerButtons {
    std::shared_ptr<platform::MovieClip> ok, hint, pass, report, share;
};
// Built in the wide layout.
void buildSolveBoxBig(platform::MovieClip& box, const AnswerButtons& buttons);
void buildSolveBoxSmall(platform::MovieClip& box, const AnswerButtons& buttons);

// The hint bar at full scale.
inline constexpr double HINT_BAR_WIDTH = 150;

// The buttons of a result panel, made by its game class.
struct ResultButtons {
    std::shared_ptr<platform::MovieClip> next, report, share;
};
void buildSolvedBig(platform::MovieClip& panel, const ResultButtons& buttons);
void buildSolvedSmall(platform::MovieClip& panel, const ResultButtons& buttons);
// Puts the children in the compact or the wide arrangement (the background's frame is the caller's).
void arrangeSolved(platform::MovieClip& panel, bool compact, bool big);

}  // namespace game::art::play
