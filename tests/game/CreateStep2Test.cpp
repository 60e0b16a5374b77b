/*
 * Exercises the drawing step from the press of a finger to the cards handed to the model. Strokes
 * are made in card units through the fixture, gather in datos while the card is on the surface,
 * move to doneList when the card is added, and reach data->createdCards through the done or finish
 * button. The advance() calls between actions let the step's timed changes run, so a tap finds its
 * button ready. Room in the drawing string is shared by the pile and the surface, which is why
 * some cases fill doneList by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CreateFixture.h"
#include "game/Constants.h"
#include "game/Data.h"
#include "game/art/CardArt.h"
#include "game/art/CreateArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/MiniCard.h"
#include "game/sections/create/Swatch.h"
#include "platform/core/Scheduler.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/input/PointerEvent.h"

namespace {

using game::CreateStep2;
using platform::Point;
using platform::Scheduler;
using riddle::StrokePoint;

class CreateStep2Test : public testing_support::CreateFixture {
protected:
    // Gives an empty list when no stroke is finished, so a comparison fails cleanly instead of
    // reading past the end of datos.
    std::vector<StrokePoint> lastStroke(const CreateStep2& step) const {
        return step.datos.empty() ? std::vector<StrokePoint>{} : step.datos.back().coords;
    }
    // The pile's children stand in the order of doneList, so i counts from the first card added
    // and must be the index of a card that is there.
    game::MiniCard* mini(const CreateStep2& step, int i) const {
        return dynamic_cast<game::MiniCard*>(step.cardsDone->getChildAt(i));
    }
    // The pile's cards overlap: the tap goes to the one asked for.
    void deleteMini(CreateStep2& step, int i) {
        // The click is sent straight to the card, because a tap at its place could land on a
        // neighbour. The first wait lets the remove button come up, the second lets the removal
        // finish before the caller looks at the pile.
        platform::PointerEvent click(platform::PointerEvent::CLICK, {0, 0}, false);
        mini(step, i)->dispatchEvent(click);
        advance(400);
        ASSERT_TRUE(host.tap(*step.removeButton));
        advance(600);
    }
};

// Other cases lean on this: at scale 1 a distance in card units is the same distance in stage
// pixels. The card's origin is its middle, 60 units below the centre of the screen.
TEST_F(CreateStep2Test, TheSurfaceStandsAtScaleOneHere) {
    auto step = drawingStep();
    EXPECT_DOUBLE_EQ(step->cardToDraw->scaleX(), 1);
    const Point p = onCard(*step, 0, 0);
    // Left of the middle, so undo and add stand between the card and the pile.
    EXPECT_DOUBLE_EQ(p.x, W / 2.0 + step->cardToDraw->x());
    EXPECT_LE(step->cardToDraw->x() + game::art::cardart::WIDTH / 2, step->bAdd->getBounds(step.get()).left());
    EXPECT_DOUBLE_EQ(p.y, H / 2.0 + 60);
}

// On a wide screen undo and add stand in a column of their own, clear of the
// card and of the pile's done button (at 1280 x 800 done once covered add).
TEST_F(CreateStep2Test, UndoAddAndDoneNeverCoverEachOtherOrTheCard) {
    auto step = drawingStep();
    for (auto [w, h] : {std::pair{960, 600}, {750, 525}, {1200, 700}, {800, 480}, {1440, 900}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size goes to the step alone and the stage keeps its own, so the bounds are compared
        // in the step's coordinates. There 0 is the middle of the screen, and a 960 wide screen
        // begins at -480.
        step->setScreenSize(w, h);
        const auto card = step->cardToDraw->getBounds(step.get());
        const auto add = step->bAdd->getBounds(step.get()), undo = step->bUndo->getBounds(step.get());
        const auto done = step->bDone->getBounds(step.get());
        for (const auto& b : {add, undo}) {
            EXPECT_GE(b.left(), card.right());
            EXPECT_LE(b.right(), done.left());
        }
        EXPECT_GE(card.left(), -w / 2.0);
    }
}

TEST_F(CreateStep2Test, CaptureOnTheSurface) {
    struct Case {
        const char* what;
        std::vector<Point> pointer;  // finger down, then one frame tick at each
        std::vector<StrokePoint> recorded;
    };
    // A press records its point and a second one a unit to the right, so even a tap is a line.
    // Later ticks record when the pointer is more than 3 units from the last point taken, measured
    // from the press and not from the extra point: in the slow drag 4 is recorded, though it is
    // just 3 from 1. The distance is taken before rounding, since 3.01 is recorded yet stored as
    // 3. Halves round towards plus infinity, so -2.5 gives -2 and 2.5 gives 3. Points off the card
    // are not clamped.
    const std::vector<Case> cases = {
        {"a tap", {{10, 20}}, {{10, 20}, {11, 20}}},
        {"exactly 3 units is not enough", {{0, 0}, {3, 0}, {0, 3}}, {{0, 0}, {1, 0}}},
        {"3.01 units records", {{0, 0}, {3.01, 0}}, {{0, 0}, {1, 0}, {3, 0}}},
        {"halves go up", {{-2.5, 0.5}, {2.5, 10.5}, {-0.5, 20.5}}, {{-2, 1}, {-1, 1}, {3, 11}, {0, 21}}},
        {"a slow drag still records", {{0, 0}, {2, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 0}},
         {{0, 0}, {1, 0}, {4, 0}, {8, 0}}},
        {"off the card as it is", {{150, 0}, {200, 0}, {400, -300}}, {{150, 0}, {151, 0}, {200, 0}, {400, -300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto step = drawingStep();
        stroke(*step, c.pointer);
        // trazoActual is the number of finished strokes on the surface.
        ASSERT_EQ(step->trazoActual, 1);
        EXPECT_EQ(lastStroke(*step), c.recorded);
        root->removeChild(step.get());
    }
}

TEST_F(CreateStep2Test, OnePointPerTickAtSixtyWhileDrawing) {
    auto step = drawingStep();
    EXPECT_EQ(Scheduler::main().frameRate(), 30);
    auto p = onCard(*step, 0, 0);
    host.down(p.x, p.y);
    // The higher rate lasts just as long as the finger is down. As points are taken on frame
    // ticks, it doubles how finely a stroke can follow the finger.
    EXPECT_EQ(Scheduler::main().frameRate(), 60);
    EXPECT_TRUE(step->isDrawing);
    // Moves between ticks leave no point: the tick reads where the pointer is.
    for (double x : {10.0, 20.0, 30.0}) {
        p = onCard(*step, x, 0);
        host.move(p.x, p.y);
    }
    host.runFrames(1);
    // Two points come from the press and one from the tick, at 30. The stops at 10 and 20 were
    // passed between ticks and are lost.
    EXPECT_EQ(step->capture.stroke().coords.size(), 3u);
    EXPECT_EQ(step->capture.stroke().coords.back(), (StrokePoint{30, 0}));
    // The colour was fixed when the finger went down.
    data->setCurrSwatch(8);
    p = onCard(*step, 60, 0);
    host.move(p.x, p.y);
    host.runFrames(1);
    // A lift anywhere ends the stroke.
    host.up(2, 2);
    EXPECT_FALSE(step->isDrawing);
    EXPECT_EQ(Scheduler::main().frameRate(), 30);
    ASSERT_EQ(step->datos.size(), 1u);
    EXPECT_EQ(step->datos[0].color, game::Constants::swatches[0].color);
    EXPECT_EQ(step->datos[0].coords.size(), 4u);
    // The next stroke takes the new colour; a tap leaves a dot of the brush's radius.
    stroke(*step, {{-50, -50}});
    EXPECT_EQ(step->datos[1].color, game::Constants::swatches[8].color);
    auto* dot = step->creatingGraphics->getChildAt(1);
    const auto b = dot->getBounds(step->creatingGraphics);
    // A width of 6 means a radius of 3. The centre is at -50, the pressed point itself, so the
    // extra point one unit to the right does not shift the dot.
    EXPECT_NEAR(b.width, 6, 0.01);
    EXPECT_NEAR(b.x + b.width / 2, -50, 0.01);
    EXPECT_TRUE(dot->cacheAsBitmap()) << "a finished stroke is cached";
    advance(400);
    EXPECT_TRUE(step->bUndo->visible());
    EXPECT_TRUE(step->bAdd->visible());
    EXPECT_TRUE(step->bAdd->mouseEnabled());
}

TEST_F(CreateStep2Test, AStrokeEndsWhenTheStepCannotSeeTheFinger) {
    struct Case {
        const char* what;
        void (*end)(CreateStep2Test&, std::shared_ptr<CreateStep2>&);
    };
    // Each ending is a lambda without captures, so it fits a plain function pointer and gets the
    // fixture and the step as arguments.
    const std::vector<Case> cases = {
        {"the app goes to the background", [](CreateStep2Test& t, auto&) { t.host.deactivate(); }},
        {"the step leaves the display", [](CreateStep2Test& t, auto& s) { t.root->removeChild(s.get()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The background case leaves the app deactivated, so every round starts by making it
        // active again.
        host.activate();
        auto step = drawingStep();
        auto p = onCard(*step, 0, 0);
        host.down(p.x, p.y);
        p = onCard(*step, 40, 0);
        host.move(p.x, p.y);
        host.runFrames(1);
        c.end(*this, step);
        EXPECT_FALSE(step->isDrawing);
        EXPECT_EQ(Scheduler::main().frameRate(), 30);
        ASSERT_EQ(step->datos.size(), 1u);
        // What was drawn so far is kept as a finished stroke: the press pair and the point at 40.
        // The frame rate has to fall back as well, or the app would go on running at 60.
        EXPECT_EQ(step->datos[0].coords.size(), 3u);
        host.up(p.x, p.y);
        EXPECT_EQ(step->datos.size(), 1u) << "the later lift ends nothing more";
        // The second case has already taken the step off the root, so it has no parent left to be
        // removed from.
        if (step->parent()) root->removeChild(step.get());
    }
}

// Undo is called once on an untouched surface and once after both strokes are gone. Either call
// must do nothing, and the last one must not reach into the pile, where a finished card with one
// stroke lies.
TEST_F(CreateStep2Test, UndoTakesBackOnlyTheCardOnTheSurface) {
    auto step = drawingStep();
    step->undo();
    EXPECT_EQ(step->trazoActual, 0) << "nothing to undo";
    addCard(*step);
    advance(800);
    ASSERT_TRUE(host.tap(*step->bCard));
    advance(1600);
    stroke(*step, {{0, 0}, {10, 10}});
    stroke(*step, {{5, 5}});
    ASSERT_TRUE(host.tap(*step->bUndo));
    EXPECT_EQ(step->trazoActual, 1);
    EXPECT_EQ(step->creatingGraphics->numChildren(), 1);
    ASSERT_TRUE(host.tap(*step->bUndo));
    advance(400);
    EXPECT_EQ(step->trazoActual, 0);
    EXPECT_FALSE(step->bUndo->visible());
    EXPECT_FALSE(step->bAdd->mouseEnabled());
    step->undo();
    ASSERT_EQ(step->doneList.size(), 1u);
    EXPECT_EQ(step->doneList[0]->strokes.size(), 1u) << "the pile's card is never changed";
}

TEST_F(CreateStep2Test, ThePileHoldsAtMostFourCardsInTheOrderAdded) {
    auto step = drawingStep();
    for (int i = 0; i < 4; ++i) {
        // Each card starts its stroke at a different x, 0, 10, 20 and 30, so the cards can be told
        // apart after the deletion and in the model.
        addCard(*step, 10.0 * i);
        advance(800);
        // After each of the first three cards the what-next panel offers another. The fourth fills
        // the pile, so the panel stays away and the note about the maximum shows in its place.
        if (i < 3) {
            EXPECT_TRUE(step->afterCard->visible());
            ASSERT_TRUE(host.tap(*step->bCard));
            advance(1600);
        }
    }
    EXPECT_EQ(step->doneList.size(), 4u);
    EXPECT_FALSE(step->cardToDraw->visible());
    EXPECT_FALSE(step->afterCard->visible());
    EXPECT_DOUBLE_EQ(step->maxCardsReachedTxt->alpha(), 1);
    // inPlace() would normally put a card on the surface, so it is called again here to show that
    // a full pile holds it back.
    step->inPlace();
    EXPECT_FALSE(step->cardOnSurface()) << "no fifth card";
    // Each card keeps its own strokes.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(step->doneList[i]->strokes[0].coords[0].x, 10 * i);

    // Deleting from the full pile begins a card at once.
    deleteMini(*step, 1);
    EXPECT_EQ(step->doneList.size(), 3u);
    EXPECT_TRUE(step->cardOnSurface());
    EXPECT_DOUBLE_EQ(step->maxCardsReachedTxt->alpha(), 0);
    // From three, no card begins.
    advance(1600);
    addCard(*step, 70);
    advance(800);
    ASSERT_EQ(step->doneList.size(), 4u);
    // Done copies the pile to the model in order. Cards 0, 10, 20 and 30 lose the one at index 1,
    // and the card starting at 70 goes to the end, which gives 0, 20, 30, 70.
    ASSERT_TRUE(host.tap(*step->bDone));
    std::vector<int> first;
    for (const auto& c : data->createdCards) first.push_back(c->strokes[0].coords[0].x);
    EXPECT_EQ(first, (std::vector<int>{0, 20, 30, 70}));
}

TEST_F(CreateStep2Test, AFullDrawingStopsTakingPointsWithTheMaxNote) {
    auto step = drawingStep();
    // A first card that leaves 30 bytes of the drawing string.
    auto big = std::make_shared<game::CreatedCard>();
    // A point "1,1" with its separator takes 4 bytes, so n points with the colour head "0A" take
    // 4n + 1. The mark between two cards takes one more, which leaves 30 of the limit for the card
    // on the surface.
    big->strokes.push_back({0, std::vector<StrokePoint>((riddle::Limits::DRAWING_BYTES - 32) / 4, StrokePoint{1, 1})});
    // The card goes straight into doneList, so it counts against the room although no miniature of
    // it is on the pile.
    step->doneList.push_back(big);
    ASSERT_EQ(step->drawingRoom(), 30u);

    std::vector<Point> path;
    for (int i = 0; i < 30; ++i) path.push_back({10.0 * i, 0});
    stroke(*step, path);
    advance(600);
    // "0A0,0:1,0" and four points of ":10,0" fill the 30 bytes.
    EXPECT_EQ(lastStroke(*step), (std::vector<StrokePoint>{{0, 0}, {1, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}));
    EXPECT_TRUE(step->maxCardsReachedTxt->visible());
    EXPECT_DOUBLE_EQ(step->maxCardsReachedTxt->alpha(), 1);
    // The stroke used 29 of the 30 bytes. The last byte would go to the mark between strokes, so
    // nothing is left for a new one.
    EXPECT_EQ(step->drawingRoom(), 0u);

    // No room for another stroke: a press draws nothing.
    stroke(*step, {{0, 50}, {20, 50}});
    EXPECT_EQ(step->trazoActual, 1);
    EXPECT_FALSE(step->isDrawing);

    // What the step hands over is a drawing the server takes.
    advance(400);
    ASSERT_TRUE(host.tap(*step->bAdd));
    advance(800);
    ASSERT_TRUE(host.tap(*step->bFinish));
    // The string joins both cards: the filler, the mark between them and the 29 bytes drawn here.
    // That comes to one byte under the limit.
    const std::string drawing = game::CreatedCard::drawingOf(data->createdCards);
    EXPECT_EQ(drawing.size(), riddle::Limits::DRAWING_BYTES - 1) << "one byte short of a point more";
    EXPECT_TRUE(riddle::DrawingString::isValid(drawing));
}

TEST_F(CreateStep2Test, UndoMakesRoomAndTakesTheMaxNoteAway) {
    auto step = drawingStep();
    auto big = std::make_shared<game::CreatedCard>();
    big->strokes.push_back({0, std::vector<StrokePoint>((riddle::Limits::DRAWING_BYTES - 32) / 4, StrokePoint{1, 1})});
    step->doneList.push_back(big);
    // The points at 50 and 60 find no room, which brings the note up before the undo.
    stroke(*step, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}});
    advance(600);
    ASSERT_DOUBLE_EQ(step->maxCardsReachedTxt->alpha(), 1);
    ASSERT_TRUE(host.tap(*step->bUndo));
    advance(600);
    EXPECT_DOUBLE_EQ(step->maxCardsReachedTxt->alpha(), 0);
    // Undo gives back the bytes of the whole stroke, so the room is exactly what it was before the
    // finger went down.
    EXPECT_EQ(step->drawingRoom(), 30u);
    stroke(*step, {{0, 0}, {10, 0}});
    EXPECT_EQ(step->trazoActual, 1) << "a stroke fits again";
}

TEST_F(CreateStep2Test, DeletingTheLastCardHidesDone) {
    auto step = drawingStep();
    addCard(*step);
    advance(800);
    EXPECT_TRUE(step->bDone->visible());
    deleteMini(*step, 0);
    EXPECT_TRUE(step->doneList.empty());
    EXPECT_FALSE(step->cardOnSurface()) << "deleting from a pile that was not full begins no card";
    EXPECT_FALSE(step->bDone->visible());
    int completes = 0;
    step->addListener(platform::Event::COMPLETE, platform::Callback::keyed(step.get(), &completes, [&] { ++completes; }));
    // The tap does reach the button, but with an empty pile finish sends no COMPLETE and writes
    // nothing to the model.
    ASSERT_TRUE(host.tap(*step->bFinish)) << "the what-next panel is still up";
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(data->createdCards.empty());
}

TEST_F(CreateStep2Test, AStrokeOnACardNeverAddedStaysOut) {
    auto step = drawingStep();
    addCard(*step);
    advance(800);
    ASSERT_TRUE(host.tap(*step->bCard));
    advance(1600);
    stroke(*step, {{0, 0}, {50, 50}});
    // Done hands over the pile alone, so the unfinished card is not among the created ones. It
    // stays on the surface with its stroke, and inPlace() must not replace it with a fresh card.
    ASSERT_TRUE(host.tap(*step->bDone));
    ASSERT_EQ(data->createdCards.size(), 1u);
    EXPECT_TRUE(step->cardToDraw->visible()) << "the card stays to be continued";
    step->inPlace();
    EXPECT_EQ(step->trazoActual, 1) << "coming back keeps it";
}

TEST_F(CreateStep2Test, ThumbnailsShowTheWholeCardWhateverItsScale) {
    // A small window shrinks the surface below scale 1. A thumbnail taken in screen pixels would
    // then be smaller than the card, so its size is checked against the card's own units.
    host.resize(400, 500);
    auto step = drawingStep();
    ASSERT_LT(step->cardToDraw->scaleX(), 1);
    stroke(*step, {{-160, -190}, {-150, -180}});
    stroke(*step, {{160, 190}, {150, 180}});
    advance(400);
    ASSERT_TRUE(host.tap(*step->bAdd));
    const auto& card = *step->doneList.at(0);
    EXPECT_EQ(card.thumbnail->width(), static_cast<int>(game::art::cardart::WIDTH));
    EXPECT_EQ(card.thumbnail->height(), static_cast<int>(game::art::cardart::HEIGHT));
    // The offset puts the middle of the picture on the card's origin, so a card point (x, y) is
    // found at pixel (cx + x, cy + y).
    EXPECT_EQ(card.thumbnailOffset.x, -card.thumbnail->width() / 2.0);
    // Strokes near both corners are in the picture.
    const int cx = card.thumbnail->width() / 2, cy = card.thumbnail->height() / 2;
    // The pixel at -155, -185 is the middle of the first stroke. Shifting by 24 bits leaves the
    // alpha, which is 0 where nothing was painted.
    EXPECT_NE(card.thumbnail->getPixel32(cx - 155, cy - 185) >> 24, 0u);
    EXPECT_NE(card.thumbnail->getPixel32(cx + 155, cy + 185) >> 24, 0u);
}

TEST_F(CreateStep2Test, ThePaletteStandsInTheStepOrPopsUp) {
    struct Case {
        int w, h;
        bool inStep;
    };
    // The last two sizes are too small to be useful. They are here to show that the layout still
    // gives a scale above 0 and a finite position instead of dividing its way to nonsense.
    for (const Case c : {Case{W, H, true}, Case{480, 800, false}, Case{200, 120, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        host.resize(c.w, c.h);
        auto step = drawingStep();
        EXPECT_EQ(step->paletteInStep, c.inStep);
        EXPECT_EQ(step->bSwatches->visible(), !c.inStep);
        EXPECT_GT(step->cardToDraw->scaleX(), 0);
        EXPECT_TRUE(std::isfinite(step->cardToDraw->x()));
        if (!c.inStep) {
            step->openSwatches();
            ASSERT_TRUE(step->swatchesOpen());
            // The open palette hangs on the root and not on the step, so it does not go away with
            // the step by itself. The step has to close it on leaving, which the end of this
            // branch checks.
            EXPECT_EQ(step->swatches->parent(), root.get()) << "above everything";
            // A colour closes it and is the next stroke's.
            auto* swatch = dynamic_cast<game::Swatch*>(step->swatches->getChildByName("swatch5"));
            ASSERT_NE(swatch, nullptr);
            swatch->clic();
            EXPECT_FALSE(step->swatchesOpen());
            EXPECT_EQ(data->currSwatch(), 5);
            step->openSwatches();
            root->removeChild(step.get());
            EXPECT_FALSE(step->swatchesOpen()) << "the step leaving closes it";
        } else {
            root->removeChild(step.get());
        }
    }
}

TEST_F(CreateStep2Test, TheWhatNextButtonsStandApartInsideTheirPanel) {
    for (const Point size : {Point{480, 800}, Point{800, 480}, Point{720, 1280}, Point{1280, 720}, Point{1280, 800},
                             Point{800, 1280}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        host.resize(static_cast<int>(size.x), static_cast<int>(size.y));
        auto step = drawingStep();
        addCard(*step);
        advance(800);
        ASSERT_TRUE(step->afterCard->visible());
        // Everything is measured on the stage, because the buttons and the panel need a common
        // space to be compared in. The step's own position does not matter, as just distances
        // between its parts are checked.
        const auto* stage = &host.stage();
        const auto another = step->bCard->getBounds(stage);
        const auto finish = step->bFinish->getBounds(stage);
        const auto panel = step->afterCard->getChildByName("panel")->getBounds(stage);
        EXPECT_GE(finish.y - (another.y + another.height), 16) << "a clear gap between the buttons";
        for (const auto& b : {another, finish}) {
            EXPECT_GE(b.x, panel.x);
            EXPECT_GE(b.y, panel.y);
            EXPECT_LE(b.x + b.width, panel.x + panel.width);
            EXPECT_LE(b.y + b.height, panel.y + panel.height - 8) << "a margin below the last button";
        }
        root->removeChild(step.get());
    }
}

// The pile's band is a solid tray, not a see-through strip, even with no card on it.
TEST(CreateStep2Band, TheBandIsSolidAcrossItsWidth) {
    auto band = game::art::create::band();
    band->setWidth(400);
    band->setHeight(110);
    const auto bounds = band->getBounds(band.get());
    platform::BitmapData bmp(400, 110, true, 0);
    // The matrix moves the top left corner of the band's bounds to pixel 0, 0, so the whole band
    // falls inside the bitmap wherever its origin is.
    platform::Matrix m;
    m.tx = -bounds.x;
    m.ty = -bounds.y;
    bmp.draw(*band, m);
    for (const int x : {20, 200, 380})
        for (const int y : {20, 55, 90}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // The bitmap starts out fully transparent, so the alpha read here comes from the band.
            // 0xE0 is 224 of 255, close to opaque, and the nine points cover both ends, the middle
            // and three heights.
            EXPECT_GE(bmp.getPixel32(x, y) >> 24, 0xE0u);
        }
}

TEST_F(CreateStep2Test, EveryLayoutTiltsThePileAnew) {
    auto step = drawingStep();
    addCard(*step);
    advance(800);
    const double before = mini(*step, 0)->rotation();
    bool changed = false;
    // One new layout may happen to give the same angle again, so up to four are tried. Each has a
    // width of its own, 962 to 968, so every resize is a real change. The tilt stays within 15
    // degrees either way.
    for (int i = 0; i < 4 && !changed; ++i) {
        host.resize(W + 2 * (i + 1), H);
        changed = mini(*step, 0)->rotation() != before;
        EXPECT_LE(std::abs(mini(*step, 0)->rotation()), 15);
    }
    EXPECT_TRUE(changed);
}

}  // namespace
