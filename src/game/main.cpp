#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/Data.h"
#include "game/Tolvo.h"
#include "platform/core/Trace.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/SdlHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/sound/Sound.h"
#include "platform/system/Capabilities.h"
#include "platform/system/ScreenMetrics.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

using namespace platform;

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr int kDefaultHeadlessFrames = 60;

// ---------------------------------------------------------------------------
// Stand-in scene, shown until the game's start-up takes the stage.
// ---------------------------------------------------------------------------

constexpr std::uint32_t kTitleColours[] = {0x1651D8, 0x009900, 0xEE0000, 0x66CCFF, 0x66CC00,
                                           0xFF9900, 0x990099, 0xFF3399, 0xFFCC00};
constexpr std::uint32_t kSlate = 0x30445C;
constexpr std::uint32_t kSky = 0xDDF7FF;
constexpr std::uint32_t kSkyTint = 0x9FECFF;
// The scene is drawn for this area and scaled to the stage.
constexpr double kDesignW = 960, kDesignH = 600;

class StandInScene : public Sprite {
public:
    StandInScene() {
        addEventListener(Event::ADDED_TO_STAGE, this, &StandInScene::onAdded);
        addEventListener(Event::REMOVED_FROM_STAGE, this, &StandInScene::onRemoved);
    }

    void build() {
        backdrop_ = std::make_shared<Shape>();
        addChild(backdrop_);

        content_ = std::make_shared<Sprite>();
        addChild(content_);

        for (int i = 0; i < 5; ++i) {
            auto bubble = std::make_shared<Shape>();
            bubble->graphics().beginFill(kSkyTint, 0.45);
            bubble->graphics().drawCircle(0, 0, 40 + 22 * i);
            bubble->graphics().endFill();
            bubble->setPosition(120 + 190 * i, i % 2 ? 110 : 500);
            content_->addChild(bubble);
        }

        card_ = std::make_shared<Sprite>();
        auto& g = card_->graphics();
        g.beginFill(kSlate, 0.12);
        g.drawRoundRect(-160, -176, 330, 380, 48);
        g.endFill();
        g.beginFill(0xFFFFFF);
        g.drawRoundRect(-165, -190, 330, 380, 48);
        g.endFill();
        card_->setPosition(kDesignW / 2, kDesignH / 2 - 10);
        content_->addChild(card_);

        auto title = std::make_shared<TextField>();
        TextFormat f;
        f.size = 92;
        f.bold = true;
        f.color = kSlate;
        f.align = TextAlign::Center;
        title->setDefaultTextFormat(f);
        title->setAutoSize(TextFieldAutoSize::Center);
        title->setText("Tolvo");
        title->setMouseEnabled(false);
        title->setPosition(-title->width() / 2, -120);
        card_->addChild(title);

        // A pencil dot that scribbles along the card on the timeline.
        auto scribble = std::make_shared<MovieClip>(60);
        auto dot = std::make_shared<Shape>();
        dot->graphics().beginFill(kTitleColours[5]);
        dot->graphics().drawCircle(0, 0, 12);
        dot->graphics().endFill();
        scribble->placeChild(dot, 1, 60);
        scribble->addKeyframe(dot.get(), 1, {.x = -110, .y = 70});
        scribble->addKeyframe(dot.get(), 20, {.x = 0, .y = 110});
        scribble->addKeyframe(dot.get(), 40, {.x = 110, .y = 70});
        scribble->addKeyframe(dot.get(), 60, {.x = -110, .y = 70});
        scribble->play();
        card_->addChild(scribble);

        // Nine pills in the title colours; a tap makes one hop.
        for (int i = 0; i < 9; ++i) {
            auto pill = std::make_shared<Sprite>();
            pill->graphics().beginFill(kTitleColours[i]);
            pill->graphics().drawRoundRect(-34, -18, 68, 36, 36);
            pill->graphics().endFill();
            pill->setName("pill" + std::to_string(i));
            pill->setButtonMode(true);
            pill->setPosition(kDesignW / 2 + (i - 4) * 84, kDesignH - 60);
            pill->addEventListener(PointerEvent::CLICK, this, &StandInScene::onPill);
            content_->addChild(pill);
            pills_.push_back(pill);
        }
    }

private:
    void onAdded() {
        if (!content_) build();
        stage()->addEventListener(Event::RESIZE, this, &StandInScene::layout);
        layout();
        Tweener::main().from(card_, 0.8, {{Prop::Y, card_->y() - 120}, {Prop::Alpha, 0}}, {.ease = Ease::BackOut});
    }

    void onRemoved() {
        if (auto* s = stage()) s->removeEventListener(Event::RESIZE, this, &StandInScene::layout);
    }

    void layout() {
        auto* s = stage();
        if (!s) return;
        double w = s->stageWidth(), h = s->stageHeight();
        backdrop_->graphics().clear();
        backdrop_->graphics().beginFill(kSky);
        backdrop_->graphics().drawRect(0, 0, w, h);
        backdrop_->graphics().endFill();
        double scale = std::min(w / kDesignW, h / kDesignH);
        content_->setScale(scale);
        content_->setPosition((w - kDesignW * scale) / 2, (h - kDesignH * scale) / 2);
    }

    void onPill(PointerEvent& e) {
        auto* pill = dynamic_cast<DisplayObject*>(e.currentTarget());
        if (!pill) return;
        static const Sound beep("sounds/beep.wav");
        if (beep.exists()) beep.play();
        double restY = kDesignH - 60;
        Tweener::main().to(pill, 0.15, {{Prop::Y, restY - 24}},
                           {.ease = Ease::QuadOut, .overwrite = true,
                            .onComplete = Callback::keyed(this, pill, [pill, restY] {
                                Tweener::main().to(pill, 0.3, {{Prop::Y, restY}}, {.ease = Ease::BounceOut});
                            })});
    }

    std::shared_ptr<Shape> backdrop_;
    std::shared_ptr<Sprite> content_;
    std::shared_ptr<Sprite> card_;
    std::vector<std::shared_ptr<Sprite>> pills_;
};

// What the program shows on its stage: the game, or with "--stand-in" the placeholder scene.
std::shared_ptr<DisplayObject> makeRootScene(const LaunchOptions& o) {
    if (o.hasOption("stand-in")) return std::make_shared<StandInScene>();
    return std::make_shared<game::Tolvo>();
}

// Quitting in order: the game leaves the stage, then the model writes what is
// pending, both while the host's runtime still stands.
void endGame(Stage& stage) {
    stage.removeChildren();
    game::Data::shutdown();
}

// ---------------------------------------------------------------------------

// The game server: "--gateway URL" names the endpoint, "--host HOST" the web host it is on.
void applyGameSettings(const LaunchOptions& o) {
    if (std::string gateway = o.option("gateway"); !gateway.empty())
        game::Data::gatewayUrl = gateway;
    else if (std::string host = o.option("host"); !host.empty())
        game::Data::gatewayUrl = AmfRemotingConnection::gatewayUrlForHost(host);
}

void applyScreenOptions(const LaunchOptions& o) {
    ScreenMetrics::main().force(o.screen);
    if (o.backKey) Capabilities::setHasBackKey(*o.backKey);
}

int runHeadless(const LaunchOptions& o) {
    HeadlessHost host(o.screen.width.value_or(kDefaultWidth), o.screen.height.value_or(kDefaultHeight), o.screen.dpi);
    applyScreenOptions(o);
    host.stage().addChild(makeRootScene(o));
    host.runFrames(o.frames > 0 ? o.frames : kDefaultHeadlessFrames);
    const bool shot = !o.snapshot || host.snapshot(*o.snapshot);
    endGame(host.stage());
    if (!shot) {
        std::fprintf(stderr, "tolvo: could not write %s\n", o.snapshot->c_str());
        return 1;
    }
    if (o.snapshot) std::printf("tolvo: wrote %s\n", o.snapshot->c_str());
    return 0;
}

int runWindow(const LaunchOptions& o) {
    SdlHostOptions options;
    options.width = o.screen.width.value_or(kDefaultWidth);
    options.height = o.screen.height.value_or(kDefaultHeight);
    options.dpi = o.screen.dpi;
    options.backKey = o.backKey;
    SdlHost host(options);
    if (!host.ok()) {
        std::fprintf(stderr, "tolvo: %s\n", host.error().c_str());
        return 1;
    }
    applyScreenOptions(o);
    host.stage().addChild(makeRootScene(o));
    int code = host.run(o.frames);
    const bool shot = !o.snapshot || host.snapshot(*o.snapshot);
    endGame(host.stage());
    if (!shot) {
        std::fprintf(stderr, "tolvo: could not write %s\n", o.snapshot->c_str());
        return 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = LaunchOptions::parse(argc, argv);
    if (options.help) {
        std::fputs(LaunchOptions::usage().c_str(), stdout);
        return 0;
    }
    for (auto& e : options.errors) std::fprintf(stderr, "tolvo: %s (ignored)\n", e.c_str());
    applyGameSettings(options);
    return options.headless ? runHeadless(options) : runWindow(options);
}
