#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/art/Shapes.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace platform {
class TextField;
}

// The create section's artwork: the create header, the three steps, the
// drawing surface with its palette, pile and notes, and the publish panels.
// Game objects (buttons, pickers, swatches) are made by their owners and
// handed in to be placed; the looks of buttons are given to clips of any kind.
namespace game::art::create {

// --- the section ---

// Home positions of the three steps around the screen's centre: the first
// and the last sit a little low, under the header; the drawing step lays
// itself out around the centre.
inline constexpr Point STEP1_HOME{0, 30};
inline constexpr Point STEP2_HOME{0, 0};
inline constexpr Point STEP3_HOME{0, 30};

// --- buttons ---

// The look of a captioned button of the create section (bDraw, bAdd, bUndo,
// bDone, bCard, bFinish, bAccept, bCancel, bShare, bNew, bRetry, bChange).
void buttonLook(platform::MovieClip& b, const std::string& name);

// --- create header ---

inline constexpr double HEADER_BOX_HEIGHT = 72;
inline constexpr double HEADER_TEXT_LEFT = 88;
// bg1 and bg2 (ResizableShapes), categoryBox and titleBox; the change button is the caller's.
void buildHeaderCreate(platform::MovieClip& bar);

// --- step 1 ---

struct Step1Parts {
    std::shared_ptr<platform::DisplayObject> categoryCombo;
    std::shared_ptr<platform::DisplayObject> subcategoryCombo;
    std::shared_ptr<platform::DisplayObject> bDraw;
};
inline constexpr double COMBO_WIDTH = 280;
// Places step 1's parts side by side, or (`stacked`) one above the other for a narrow screen.
void arrangeStep1(platform::MovieClip& step, bool stacked);
// The answer field's text, centred on its field.
void centerInput(platform::MovieClip& step);
// Step 1's panel in an arrangement, in the step's space.
platform::Rect step1Panel(bool stacked);
inline constexpr double COMBO_HEIGHT = 48;
// The panel, create1Title, create1Category, create1Subcategory, their
// backgrounds, the answer field inputBox, and the given parts in place.
void buildStep1(platform::MovieClip& step, const Step1Parts& parts);

// --- step 2 ---

// `cardToDraw`: the card face `bg` and, kept to the drawable face, the
// containers `creatingGraphics` (finished strokes) and `liveStroke` above it; origin at its centre.
std::shared_ptr<platform::MovieClip> drawingSurface();
// `drawHere`: the prompt with its text field `create2DrawHere`, centred on its origin.
std::shared_ptr<platform::MovieClip> drawHerePrompt();
// The notes `maxCardsTxt` and `maxCardsReachedTxt`: a text field `txt`; frame 1 landscape, frame 2 portrait.
inline constexpr double NOTE_WIDTH = 112;
inline constexpr double NOTE_HEIGHT = 76;
std::shared_ptr<platform::MovieClip> maxCardsNote();
std::shared_ptr<platform::MovieClip> maxCardsReachedNote();
// Half the size of the done button at scale 1, for keeping the pile clear of it.
inline constexpr double DONE_HALF_WIDTH = 66;
inline constexpr double DONE_HALF_HEIGHT = 42;
// `afterCard`: the what-next panel with text field `box` and the given buttons, centred on its origin.
std::shared_ptr<platform::MovieClip> afterCardPanel(const std::shared_ptr<platform::DisplayObject>& bCard,
                                                    const std::shared_ptr<platform::DisplayObject>& bFinish);
// `bg1`: the band behind the pile; width runs along it, height across it.
// On a wide screen it stands this wide, this far from the right edge.
inline constexpr double PILE_BAND_WIDTH = 170;
inline constexpr double PILE_BAND_RIGHT = 15;
std::shared_ptr<ResizableShape> band();
// The palette cover: a black rectangle of the screen at 0.7.
void drawCover(Graphics& g, double w, double h);

// One colour of the palette: `bgSwatch` (white, tinted by its owner) and
// `swatchBorder` (frame 1 not selected, frame 2 selected), centred on its origin.
inline constexpr double SWATCH_SIZE = 62;
void swatchLook(platform::MovieClip& swatch);
// `bSwatches`: the palette button, with the same two children.
std::shared_ptr<platform::MovieClip> paletteButton();
// `RemoveButton`: a round delete button centred on its origin.
std::shared_ptr<platform::MovieClip> removeButton();
// `OneMiniCard`: the card face `bg` and a `creatingGraphics` container for the thumbnail.
void miniCardLook(platform::MovieClip& card);

// --- step 3 ---

struct Step3Parts {
    std::shared_ptr<platform::DisplayObject> bAccept, bCancel, bShare, bNew, bRetry;
};
inline constexpr double TITLE_MAX_WIDTH = 882;
inline constexpr double TITLE_PADDING = 36;
// Frame 1 normal screens, frame 2 small ones: `background`, `titleBoxBg`
// (a ResizableShape centred on its origin), `titleBox`, `cards` and `panels` with
// `tolvoConfirm`, `tolvoSaving` (with a looping `preloader`),
// `tolvoPublished` and `tolvoError`, each with a text field `box` and two frames.
void buildStep3(platform::MovieClip& step, const Step3Parts& parts);

}  // namespace game::art::create
