#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "StageFixture.h"
#include "game/CreatedCard.h"
#include "game/art/CardArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/CreateStep2.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

namespace testing_support {

// A window without density scaling (120 dpi on a big screen: stage pixels are units), the model in
// English on a scripted connection, and a root to put the create screens on.
// At 960 x (card height + 150) the drawing surface of the drawing step stands at scale 1.
class CreateFixture : public StageFixture {
public:
    static constexpr int W = 960;
    static constexpr int H = static_cast<int>(game::art::cardart::HEIGHT) + 150;

    CreateFixture() : StageFixture(W, H, 120.0) {}

    void TearDown() override {
        host.stage().removeChildren();
        StageFixture::TearDown();
    }

    // Centred on the screen, as the section places its steps.
    template <class T>
    std::shared_ptr<T> put(std::shared_ptr<T> screen) {
        screen->setPosition(W / 2.0, H / 2.0);
        screen->setHost(&app);
        root->addChild(screen);
        return screen;
    }

    void advance(double ms) { host.advance(ms); }

    // The drawing step with a fresh card on its surface.
    std::shared_ptr<game::CreateStep2> drawingStep() {
        auto step = put(std::make_shared<game::CreateStep2>());
        step->init();
        step->inPlace();
        advance(1600);
        EXPECT_TRUE(step->cardToDraw->visible());
        return step;
    }

    // Stage point of a point in card units of the step's surface.
    platform::Point onCard(const game::CreateStep2& step, double x, double y) const {
        return step.cardToDraw->localToGlobal({x, y});
    }
    // One stroke through card-unit points, a frame tick after each move.
    void stroke(const game::CreateStep2& step, const std::vector<platform::Point>& pts) {
        auto p = onCard(step, pts.front().x, pts.front().y);
        host.down(p.x, p.y);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            p = onCard(step, pts[i].x, pts[i].y);
            host.move(p.x, p.y);
            host.runFrames(1);
        }
        host.up(p.x, p.y);
    }
    // Draws one stroke and adds the card.
    void addCard(game::CreateStep2& step, double x = 0) {
        stroke(step, {{x, 0}, {x + 20, 10}, {x + 40, 30}});
        advance(400);
        ASSERT_TRUE(host.tap(*step.bAdd));
    }

    // Open to the cases' own helpers.
    using StageFixture::host;
    using StageFixture::root;
    RecordingHost app{W, H};
};

}  // namespace testing_support
