#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/PointerInput.h"

using namespace platform;

namespace {

void fillRect(Graphics& g, Rect r) {
    g.beginFill(0x336699);
    g.drawRect(r.x, r.y, r.width, r.height);
    g.endFill();
}

std::shared_ptr<Sprite> sprite(const std::string& name, Rect r = {}) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    if (!r.isEmpty()) fillRect(s->graphics(), r);
    return s;
}

std::shared_ptr<Shape> shape(const std::string& name, Rect r) {
    auto s = std::make_shared<Shape>();
    s->setName(name);
    fillRect(s->graphics(), r);
    return s;
}

// A leaf that takes input itself, as a text field does.
struct Field : DisplayObject {
    Rect box;
    Field(const std::string& n, Rect r) : box(r) { setName(n); }
    bool isInteractive() const override { return true; }
    Rect ownContentBounds() const override { return box; }
};

std::string nameOf(const EventDispatcher* d) {
    if (dynamic_cast<const Stage*>(d)) return "stage";
    auto* o = dynamic_cast<const DisplayObject*>(d);
    return o ? o->name() : "?";
}

// Writes "type at current<target" (just "type at current" when they are the same).
struct Recorder : EventDispatcher {
    std::vector<std::string> log;
    void watch(DisplayObject& o, std::initializer_list<const char*> types) {
        for (auto* t : types)
            o.addListener(t, Callback::keyedEvent(this, this, [this](Event& e) {
                std::string line = e.type() + " " + nameOf(e.currentTarget());
                if (e.target() != e.currentTarget()) line.append("<").append(nameOf(e.target()));
                log.push_back(line);
            }));
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

const std::initializer_list<const char*> kAll = {
    PointerEvent::MOUSE_DOWN, PointerEvent::MOUSE_UP,  PointerEvent::CLICK,    PointerEvent::RELEASE_OUTSIDE,
    PointerEvent::MOUSE_OVER, PointerEvent::MOUSE_OUT, PointerEvent::ROLL_OVER, PointerEvent::ROLL_OUT};

class PointerTest : public ::testing::Test {
protected:
    HeadlessHost host{400, 300};
    std::shared_ptr<Sprite> root = sprite("root");
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    void SetUp() override { host.stage().addChild(root); }
    std::string targetAt(double x, double y) { return nameOf(PointerInput::hitTarget(host.stage(), {x, y})); }
};

}  // namespace

TEST_F(PointerTest, HitTargetIsTheTopmostObjectThatTakesInput) {
    auto back = sprite("back", {0, 0, 400, 280});
    root->addChild(back);

    // A button whose children take no input: its label's hits are the button's.
    auto button = sprite("button", {10, 10, 100, 50});
    button->addChild(sprite("label", {20, 20, 40, 20}));
    button->setMouseChildren(false);
    root->addChild(button);
    // Added later, so above the button where they overlap.
    root->addChild(sprite("over", {60, 10, 50, 50}));

    // A plain shape gives its hit to its parent.
    auto panel = sprite("panel");
    panel->addChild(shape("panelShape", {150, 10, 100, 50}));
    root->addChild(panel);

    auto hidden = sprite("hidden", {300, 10, 90, 50});
    hidden->setVisible(false);
    root->addChild(hidden);

    // Input off: the point goes through to what is below, but children still take it.
    auto off = sprite("off", {10, 100, 100, 50});
    off->setMouseEnabled(false);
    off->addChild(sprite("onInOff", {20, 110, 30, 30}));
    root->addChild(off);

    // Children off: the container takes every hit on its subtree.
    auto noKids = sprite("noKids");
    noKids->addChild(sprite("kid", {150, 100, 100, 50}));
    noKids->setMouseChildren(false);
    root->addChild(noKids);

    // Only where the mask is; the mask itself is never a target.
    auto masked = sprite("masked", {300, 100, 90, 50});
    auto maskShape = sprite("maskShape", {300, 100, 40, 50});
    root->addChild(maskShape);
    masked->setMask(maskShape);
    root->addChild(masked);

    // A shape with input off is not hit; a flattened sprite cannot be.
    auto deafShape = shape("deafShape", {150, 160, 100, 40});
    deafShape->setMouseEnabled(false);
    auto deafHolder = sprite("deafHolder");
    deafHolder->addChild(deafShape);
    root->addChild(deafHolder);
    auto flat = sprite("flat", {0, 0, 400, 280});
    flat->setScaleY(0);
    root->addChild(flat);

    // Interactive leaves: one takes the point, one with input off lets it through.
    root->addChild(std::make_shared<Field>("field", Rect{20, 200, 80, 40}));
    auto deafField = std::make_shared<Field>("deafField", Rect{120, 200, 20, 40});
    deafField->setMouseEnabled(false);
    root->addChild(deafField);

    // On the stage above the display root.
    host.stage().addChild(sprite("overlay", {300, 200, 90, 40}));

    struct Case {
        double x, y;
        const char* target;
    } cases[] = {
        {20, 50, "button"},       {30, 30, "button"},    {80, 30, "over"},      {200, 30, "panel"},
        {350, 30, "back"},        {30, 120, "onInOff"},  {90, 120, "back"},     {200, 120, "noKids"},
        {320, 120, "masked"},     {370, 120, "back"},    {200, 180, "back"},    {350, 220, "overlay"},
        {50, 220, "field"},       {130, 220, "back"},    {200, 290, "stage"},   {-5, -5, "stage"},
    };
    for (auto& c : cases) EXPECT_EQ(targetAt(c.x, c.y), c.target) << c.x << "," << c.y;

    root->setMouseChildren(false);
    EXPECT_EQ(targetAt(30, 120), "root");
    EXPECT_EQ(targetAt(200, 290), "stage");
}

TEST_F(PointerTest, HitTestFollowsTransforms) {
    auto holder = sprite("holder");
    holder->setPosition(100, 100);
    holder->setScale(2);
    auto s = sprite("s", {0, 0, 10, 10});
    s->setRotation(45);
    holder->addChild(s);
    root->addChild(holder);
    // The square turned 45 degrees about its corner and scaled 2: a diamond below (100, 100).
    EXPECT_EQ(targetAt(100, 110), "s");
    EXPECT_EQ(targetAt(110, 102), "stage");
    EXPECT_EQ(targetAt(100, 126), "s");
    EXPECT_EQ(targetAt(100, 130), "stage");
}

TEST_F(PointerTest, TapSendsDownUpClickThatBubbleWithTargetAndCurrentTarget) {
    auto button = sprite("button", {10, 10, 100, 50});
    root->addChild(button);
    rec->watch(*button, kAll);
    rec->watch(*root, {PointerEvent::MOUSE_DOWN, PointerEvent::CLICK});
    rec->watch(host.stage(), {PointerEvent::CLICK});

    host.tap(50, 30);
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"rollOver button", "mouseOver button", "mouseDown button",
                                                      "mouseDown root<button", "mouseUp button", "click button",
                                                      "click root<button", "click stage<button", "mouseOut button",
                                                      "rollOut button"}));
}

TEST_F(PointerTest, ClickGoesToTheObjectHoldingPressAndRelease) {
    auto group = sprite("group");
    auto a = sprite("a", {0, 0, 100, 100});
    auto aInner = sprite("aInner", {20, 20, 20, 20});
    a->addChild(aInner);
    auto b = sprite("b", {200, 0, 100, 100});
    group->addChild(a);
    group->addChild(b);
    root->addChild(group);
    for (auto* o : {group.get(), a.get(), aInner.get(), b.get()})
        rec->watch(*o, {PointerEvent::CLICK, PointerEvent::RELEASE_OUTSIDE});

    struct Case {
        Point press, release;
        std::vector<std::string> log;
    } cases[] = {
        // Both on a: a is clicked.
        {{5, 5}, {90, 90}, {"click a", "click group<a"}},
        // Press on a, release on its child: still a.
        {{5, 5}, {30, 30}, {"click a", "click group<a"}},
        // Press on the child, release on a: released outside the child, a is clicked.
        {{30, 30}, {5, 5}, {"releaseOutside aInner", "releaseOutside a<aInner", "releaseOutside group<aInner",
                            "click a", "click group<a"}},
        // Press on a, release on b: the group holds both.
        {{5, 5}, {250, 50}, {"releaseOutside a", "releaseOutside group<a", "click group"}},
        // Press on a, release on nothing: only the stage holds both.
        {{5, 5}, {390, 290}, {"releaseOutside a", "releaseOutside group<a"}},
    };
    for (auto& c : cases) {
        host.down(c.press.x, c.press.y);
        host.up(c.release.x, c.release.y);
        EXPECT_EQ(rec->take(), c.log) << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    }
}

TEST_F(PointerTest, ClickSkipsAHolderWithInputOff) {
    auto group = sprite("group");
    group->setMouseEnabled(false);
    group->addChild(sprite("a", {0, 0, 50, 50}));
    group->addChild(sprite("b", {100, 0, 50, 50}));
    root->addChild(group);
    rec->watch(*root, {PointerEvent::CLICK});
    host.down(10, 10);
    host.up(120, 10);
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"click root"}));
}

TEST_F(PointerTest, NoClickWithoutAPressOrWhenThePressedObjectLeftTheStage) {
    auto a = sprite("a", {0, 0, 100, 100});
    root->addChild(a);
    rec->watch(*a, {PointerEvent::CLICK, PointerEvent::MOUSE_UP, PointerEvent::RELEASE_OUTSIDE});
    rec->watch(host.stage(), {PointerEvent::CLICK});

    host.up(50, 50);  // the press happened elsewhere (outside the window)
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseUp a"}));

    // The press handler takes the object away: its release cannot click it.
    a->addListener(PointerEvent::MOUSE_DOWN, Callback::keyed(rec.get(), &root, [&] { root->removeChild(a.get()); }));
    host.down(50, 50);
    host.up(50, 50);
    EXPECT_EQ(rec->take(), std::vector<std::string>{});
    EXPECT_EQ(a->stage(), nullptr);
}

TEST_F(PointerTest, ReleaseHandlerMayRemoveTheTarget) {
    auto a = sprite("a", {0, 0, 100, 100});
    root->addChild(a);
    rec->watch(*root, {PointerEvent::CLICK});
    a->addListener(PointerEvent::MOUSE_UP, Callback::keyed(rec.get(), &root, [&] { root->removeChild(a.get()); }));
    host.down(50, 50);
    host.up(50, 50);
    EXPECT_EQ(rec->take(), std::vector<std::string>{});  // no click on something that is gone
}

TEST_F(PointerTest, OverAndOutFollowTheTarget) {
    auto group = sprite("group");
    auto a = sprite("a", {0, 0, 100, 100});
    auto b = sprite("b", {100, 0, 100, 100});
    group->addChild(a);
    group->addChild(b);
    root->addChild(group);
    rec->watch(*group, {PointerEvent::MOUSE_OVER, PointerEvent::MOUSE_OUT, PointerEvent::ROLL_OVER,
                        PointerEvent::ROLL_OUT});

    host.move(50, 50);
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"rollOver group", "mouseOver group<a"}));
    host.move(60, 50);  // same target: nothing
    EXPECT_TRUE(rec->take().empty());
    host.move(150, 50);  // within the group: it is not rolled out of
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseOut group<a", "mouseOver group<b"}));
    host.move(350, 250);
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseOut group<b", "rollOut group"}));

    // The tree moving under a still pointer is noticed on refresh.
    host.move(50, 50);
    rec->take();
    group->setX(300);
    host.pointer().refresh();
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseOut group<a", "rollOut group"}));
}

TEST_F(PointerTest, HandCursorOverButtonModeObjects) {
    auto button = sprite("button", {0, 0, 100, 100});
    button->addChild(sprite("label", {10, 10, 30, 30}));
    button->setButtonMode(true);
    root->addChild(button);
    root->addChild(sprite("plain", {200, 0, 100, 100}));

    host.move(20, 20);  // over the label, a child of the button
    EXPECT_TRUE(host.pointer().handCursor());
    host.move(250, 50);
    EXPECT_FALSE(host.pointer().handCursor());
    host.move(50, 50);
    button->setMouseEnabled(false);
    host.pointer().refresh();
    EXPECT_FALSE(host.pointer().handCursor());
    host.pointer().leave();
    EXPECT_EQ(host.pointer().overTarget(), nullptr);
}

TEST_F(PointerTest, MovesReachTheObjectUnderThePointerAndUpdateMousePosition) {
    auto surface = sprite("surface", {0, 0, 100, 100});
    surface->setPosition(100, 50);
    surface->setScale(2);
    root->addChild(surface);
    rec->watch(host.stage(), {PointerEvent::MOUSE_MOVE, PointerEvent::MOUSE_UP});

    host.down(120, 70);
    host.move(150, 90);
    EXPECT_DOUBLE_EQ(surface->mouseX(), 25);
    EXPECT_DOUBLE_EQ(surface->mouseY(), 20);
    host.move(390, 290);  // off the surface, still pressed
    host.up(390, 290);
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseMove stage<surface", "mouseMove stage", "mouseUp stage"}));
    EXPECT_DOUBLE_EQ(host.stage().mousePosition().x, 390);
}

TEST_F(PointerTest, WheelGoesToTheObjectUnderThePointer) {
    auto list = sprite("list", {0, 0, 100, 100});
    root->addChild(list);
    int delta = 0;
    list->addListener(PointerEvent::MOUSE_WHEEL, Callback::keyedEvent(rec.get(), &delta, [&](Event& e) {
        delta += static_cast<PointerEvent&>(e).delta();
    }));
    host.pointer().wheel(50, 50, -3);
    host.pointer().wheel(150, 50, 3);  // not over the list
    EXPECT_EQ(delta, -3);
}

TEST_F(PointerTest, CancelReleasesWithoutClick) {
    auto a = sprite("a", {0, 0, 100, 100});
    root->addChild(a);
    rec->watch(*a, kAll);
    host.down(10, 10);
    rec->take();
    host.pointer().cancel();
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseUp a"}));
    EXPECT_FALSE(host.pointer().isDown());
    host.up(10, 10);  // a late release after the cancel clicks nothing
    EXPECT_EQ(rec->take(), (std::vector<std::string>{"mouseUp a"}));
}

TEST_F(PointerTest, OddCoordinatesAndEmptyTreesDoNotBreakDispatch) {
    auto a = sprite("a", {0, 0, 100, 100});
    root->addChild(a);
    auto mask = sprite("m", {0, 0, 10, 10});
    auto other = sprite("o", {0, 0, 10, 10});
    // Masks that mask each other must not loop.
    a->setMask(mask);
    mask->setMask(other);
    other->setMask(mask);
    rec->watch(host.stage(), {PointerEvent::MOUSE_DOWN});
    const double nan = std::nan(""), inf = INFINITY;
    host.down(nan, 10);
    host.move(inf, -inf);
    host.up(1e300, -1e300);
    host.down(5, 5);
    EXPECT_EQ(rec->log.size(), 2u);
    EXPECT_FALSE(std::isnan(host.pointer().position().x));
    other->setMask(nullptr);  // let the pair go
}
