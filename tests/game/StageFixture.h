#pragma once

#include <memory>

#include "DataFixture.h"
#include "game/frontend/LiquidComponent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweener.h"

namespace testing_support {

// The model on a scripted connection, started, and a headless host whose
// stage holds `root` for the objects under test; tweens end with the test.
// The window is 1280 x 800 at 160 dpi unless a fixture asks for another.
class StageFixture : public DataFixture {
protected:
    StageFixture() = default;
    StageFixture(int width, int height, double dpi) : host{width, height, dpi} {}

    void SetUp() override {
        DataFixture::SetUp();
        makeData();
        data->init(0);
        // A layout root, as the main class is: it scales itself by the density ratio.
        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
    }
    void TearDown() override {
        platform::Tweener::main().killAll();
        DataFixture::TearDown();
    }

    platform::HeadlessHost host{1280, 800, 160.0};
    std::shared_ptr<platform::Sprite> root;
};

}  // namespace testing_support
