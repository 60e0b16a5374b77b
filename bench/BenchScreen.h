#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SilentConnection.h"
#include "game/Data.h"
#include "game/frontend/LiquidComponent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"
#include "platform/tween/Tweener.h"

// A 1280 x 800 window at 160 dpi (960 x 600 units) with the model started on a
// gateway that never answers, a root for the screen under measure, and a
// renderer that draws the whole stage each frame. `storageDir` keeps each
// benchmark's saved files apart.
class BenchScreen {
public:
    static constexpr int kWidth = 1280, kHeight = 800;

    explicit BenchScreen(const std::string& storageDir) {
        platform::Storage::overrideRoot(std::filesystem::temp_directory_path() / storageDir);
        data = std::make_shared<game::Data>(nullptr, std::make_shared<SilentConnection>());
        game::Data::data = data;
        data->init(0);
        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
    }
    ~BenchScreen() {
        platform::Tweener::main().killAll();
        game::Data::data.reset();
        cairo_surface_destroy(surface);
    }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

    // One frame tick, then the whole stage drawn.
    void frame() {
        host.runFrames(1);
        renderer.render(host.stage(), surface, 0xCFF4FF);
    }

    platform::HeadlessHost host{kWidth, kHeight, 160.0};
    std::shared_ptr<game::Data> data;
    std::shared_ptr<platform::Sprite> root;
    platform::Renderer renderer;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
};
