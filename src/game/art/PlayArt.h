#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/art/Shapes.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace platform {
class TextField;
}

namespace game {
class Confetti;
class Filters;
class LoadTolvo;
class MultiLanguageButton;
class NoHintPoints;
class NoTolvo;
class PlayProcess;
class SolveBoxBig;
class SolveBoxSmall;
class Solved;
class SolvedBig;
class SolvedSmall;
class SquareConfetti;
}  // namespace game

// The play screen's artwork: the answer and result panels, the filter bar
// and its pop-up, the loading, no-riddle and no-hint-point panels, the badges,
// the mascot's reactions and the confetti. Positions the code relies on are
// the constants below; everything else is the look.
namespace game::art::play {

// A placed child's name with its number: "f" and 2 give "f2".
inline std::string numbered(std::string_view prefix, int n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// --- widgets shared by the play screen ---

// A rounded panel redrawn, not stretched, when its width or height is set,
// so its corners stay round; its origin is its left (or centre) edge.
class Stretch : public platform::Shape {
public:
    enum class Anchor { Left, Center };
    Stretch(double w, double h, double radius, Color face, Color lip, Anchor anchor = Anchor::Left);
    void setWidth(double w) override;
    void setHeight(double h) override;
    double boxWidth() const { return w_; }

private:
    void redraw();
    double w_, h_, r_;
    Color face_, lip_;
    Anchor anchor_;
};

// A captioned pill of w x h with its top-left corner at its origin.
std::shared_ptr<MultiLanguageButton> pillButton(const std::string& name, Color c, double w, double h,
                                                double fontSize = 24);
using IconFn = std::function<void(Graphics& g, double cx, double cy, double size)>;
// A round button of diameter d with a pictogram, top-left corner at its origin.
std::shared_ptr<MultiLanguageButton> roundButton(const std::string& name, Color c, double d, const IconFn& icon);

// Pictograms of the play screen, about `s` across, centred on (cx, cy).
void flagIcon(Graphics& g, double cx, double cy, double s, Color c);
void skipIcon(Graphics& g, double cx, double cy, double s, Color c);
void clockIcon(Graphics& g, double cx, double cy, double s, Color c, Color face);
void pinIcon(Graphics& g, double cx, double cy, double s, Color c);
void filmIcon(Graphics& g, double cx, double cy, double s, Color c);
void peopleIcon(Graphics& g, double cx, double cy, double s, Color c);
void shieldIcon(Graphics& g, double cx, double cy, double s, Color c);
// The pictogram of category index 0, 1 or 2.
void categoryIcon(int index, Graphics& g, double cx, double cy, double s, Color c);
Color categoryColor(int index);

// --- the mascot's reactions ---

// Frames at which each reaction signals "complete" on its hand and stops.
inline constexpr int FAILURE_COMPLETE[5] = {33, 32, 36, 23, 45};
inline constexpr int SUCCESS_COMPLETE[3] = {27, 20, 30};
inline constexpr int FAILURE_FIRST_FRAME = 7;   // failure reactions on frames 7 to 11
inline constexpr int SUCCESS_FIRST_FRAME = 4;   // success reactions on frames 4 to 6
// The answer panel's hand: rests on frames 1 to 6, a failure reaction on each of 7 to 11.
std::shared_ptr<platform::MovieClip> failureHand();
// The result panel's hand: rests on frames 1 to 3, a success reaction on each of 4 to 6.
std::shared_ptr<platform::MovieClip> successHand();
// A hand pointing at the answer field: frame 1 rests unseen; played from there
// it comes in, taps twice and goes, back on frame 1.
std::shared_ptr<platform::MovieClip> pointingHand();

// --- the answer panels ---

// Big panel: both layouts share these; the table of named positions lives in SolveBoxBig.
void buildSolveBoxBig(SolveBoxBig& box);
void buildSolveBoxSmall(SolveBoxSmall& box);
inline constexpr int SPACE_NORMAL = 1;
inline constexpr int SPACE_MISSED = 2;

// --- the result panels ---

void buildSolvedBig(SolvedBig& panel);
void buildSolvedSmall(SolvedSmall& panel);
// Puts the children in the compact or the wide arrangement (the background's frame is the caller's).
void arrangeSolved(Solved& panel, bool compact);
// The hint bar at full scale.
inline constexpr double HINT_BAR_WIDTH = 150;

// --- the filter bar ---

// The bar's top slips under the header; its content is centred on the part below.
inline constexpr double FILTER_BAR_HEIGHT = 58;
inline constexpr double FILTER_BAR_HIDDEN = 12;
void buildFilters(Filters& bar);
// Sets a row's or an indicator's tick.
void setTick(platform::DisplayObject* indicatorOrRow, bool on);

// --- small panels and badges ---

void buildLoadTolvo(LoadTolvo& panel);
void buildNoTolvo(NoTolvo& panel);
void buildNoHintPoints(NoHintPoints& panel);
// The play section's placed parts: drawTolvo, loadingTolvo, noTolvo,
// confettiHolder, multiplier, timeStamp and noHintPoints, in that stacking.
void buildPlayProcess(PlayProcess& section);

// --- confetti ---

void buildSquareConfetti(SquareConfetti& piece);
void buildConfetti(Confetti& burst);

}  // namespace game::art::play
