/*
 * Checks the display tree: who is told about entering and leaving the stage, who owns and orders
 * children, how bounds and points pass through nested transforms, and how movie clips step through
 * frames. Most cases need nothing but objects linked by addChild, some with a Stage on top; frames
 * run only when a test asks the Scheduler for them. That Scheduler is shared by the whole process,
 * so the fixture resets it before and after each test. Expected rectangles and orders are small
 * enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// Writes "+name" on entering a stage and "-name" on leaving it. Several loggers share one vector,
// which gives the order between objects. The vector is not owned and must outlive them, as they
// may still log while the tree is taken down; declare it first.
struct Logger : Sprite {
    std::vector<std::string>* log;
    explicit Logger(std::vector<std::string>* l, std::string n) : log(l) {
        setName(std::move(n));
        addEventListener(Event::ADDED_TO_STAGE, this, &Logger::onAdded);
        addEventListener(Event::REMOVED_FROM_STAGE, this, &Logger::onRemoved);
    }
    void onAdded() { log->push_back("+" + name()); }
    void onRemoved() { log->push_back("-" + name()); }
};

// Draws the rectangle at x, y inside the shape; the shape's own position stays at 0, 0.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::main().reset(); }
    void TearDown() override { Scheduler::main().reset(); }
};

}  // namespace

TEST_F(DisplayTest, StageNoticesReachEveryDescendantParentsFirst) {
    std::vector<std::string> log;
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<Logger>(&log, "a");
    auto b = std::make_shared<Logger>(&log, "b");
    auto c = std::make_shared<Logger>(&log, "c");
    a->addChild(b);
    b->addChild(c);
    EXPECT_TRUE(log.empty());  // not on a stage yet
    stage->addChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+c"}));
    EXPECT_EQ(c->stage(), stage.get());
    // The root is the topmost object below the stage, here a, and not the stage itself.
    EXPECT_EQ(c->root(), a.get());

    log.clear();
    stage->addChild(a);  // already attached: moves to the top, no notice
    EXPECT_TRUE(log.empty());

    a->removeChild(b.get());
    // Leaving follows the same order as entering, parents before their children.
    EXPECT_EQ(log, (std::vector<std::string>{"-b", "-c"}));
    EXPECT_EQ(c->stage(), nullptr);
    a->removeChild(b.get());  // not a child: nothing happens
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DisplayTest, AChildHeldElsewhereOutlivesItsParentWithoutOne) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto child = std::make_shared<Sprite>();
    {
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
        auto grand = std::make_shared<Sprite>();
        grand->addChild(parent);
        stage->addChild(grand);
        // Takes away the stage's hold on grand, so that grand and parent both die at the end of
        // the block, while the child lives on through the outer pointer.
        stage->removeChild(grand.get());
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
    // Dispatching must work without a parent; a stale pointer to the dead one would be followed
    // here.
    EXPECT_TRUE(child->dispatchEvent(Event::RESIZE));
    stage->addChild(child);
    EXPECT_EQ(child->parent(), stage.get());
}

TEST_F(DisplayTest, ReparentingRemovesFromTheOldParent) {
    auto p1 = std::make_shared<Sprite>(), p2 = std::make_shared<Sprite>();
    auto c = std::make_shared<Sprite>();
    p1->addChild(c);
    p2->addChild(c);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(c->parent(), p2.get());
    // An ancestor cannot become a child of its descendant.
    c->addChild(p2);
    // The call is refused without effect. Taking p2 in would make a ring of owners that never
    // frees itself.
    EXPECT_EQ(c->numChildren(), 0);
}

TEST_F(DisplayTest, ChildOrderAndLookup) {
    auto p = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Sprite>> kids;
    for (auto n : {"a", "b", "c"}) {
        kids.push_back(std::make_shared<Sprite>());
        kids.back()->setName(n);
        p->addChild(kids.back());
    }
    auto d = std::make_shared<Sprite>();
    d->setName("d");
    // Inserted at 1, d pushes b and c back: "abc" becomes "adbc".
    p->addChildAt(d, 1);
    auto names = [&] {
        std::string s;
        for (int i = 0; i < p->numChildren(); ++i) s += p->getChildAt(i)->name();
        return s;
    };
    EXPECT_EQ(names(), "adbc");
    // The index counts after the child has been taken out: "adbc" without a is "dbc", and a at 3
    // gives "dbca".
    p->setChildIndex(kids[0].get(), 3);
    EXPECT_EQ(names(), "dbca");
    // Adding a child that is already there moves it to the end instead of listing it twice: "dbca"
    // becomes "dcab".
    p->addChild(kids[1]);
    EXPECT_EQ(names(), "dcab");
    EXPECT_EQ(p->getChildIndex(kids[2].get()), 1);
    EXPECT_EQ(p->child<Sprite>("c"), kids[2].get());
    EXPECT_EQ(p->getChildByName("zz"), nullptr);
    // An index past the end gives null, not an error.
    EXPECT_EQ(p->getChildAt(9), nullptr);
    p->removeChildAt(0);
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0);
}

// Angles are read back above -180 and up to and including 180. Whole turns are taken off or added:
// 270 - 360 is -90, 725 - 720 is 5, and -180 is read as 180.
TEST_F(DisplayTest, RotationIsReadBackInHalfOpenRange) {
    auto s = std::make_shared<Sprite>();
    struct Case {
        double in, out;
    } cases[] = {{90, 90}, {270, -90}, {-270, 90}, {180, 180}, {-180, 180}, {540, 180}, {725, 5}};
    for (auto c : cases) {
        s->setRotation(c.in);
        EXPECT_DOUBLE_EQ(s->rotation(), c.out) << c.in;
    }
}

TEST_F(DisplayTest, BoundsAndTransforms) {
    auto stage = std::make_shared<Stage>(800, 600);
    auto root = std::make_shared<Sprite>();
    stage->addChild(root);
    root->setScale(2);
    auto panel = std::make_shared<Sprite>();
    root->addChild(panel);
    panel->setPosition(10, 20);
    auto shape = box(0, 0, 50, 30);
    panel->addChild(shape);
    shape->setPosition(5, 5);

    // The same 50 by 30 box in three spaces. In the panel it starts at the shape's 5, 5; in the
    // root the panel's 10, 20 is added, giving 15, 25; with null the root's scale of 2 counts as
    // well, giving 30, 50 and 100 by 60.
    EXPECT_EQ(panel->getBounds(panel.get()), (Rect{5, 5, 50, 30}));
    EXPECT_EQ(panel->getBounds(root.get()), (Rect{15, 25, 50, 30}));
    EXPECT_EQ(panel->getBounds(nullptr), (Rect{30, 50, 100, 60}));
    // The width is measured in the parent's space, so the root's scale does not enter into it.
    EXPECT_DOUBLE_EQ(panel->width(), 50);

    // From the inside out: x is (1 + 5 + 10) * 2 = 32 and y is (1 + 5 + 20) * 2 = 52.
    Point g = shape->localToGlobal({1, 1});
    EXPECT_DOUBLE_EQ(g.x, 32);
    EXPECT_DOUBLE_EQ(g.y, 52);
    Point l = shape->globalToLocal(g);
    EXPECT_NEAR(l.x, 1, 1e-9);
    EXPECT_NEAR(l.y, 1, 1e-9);

    // Setting the width changes the scale.
    panel->setWidth(100);
    EXPECT_DOUBLE_EQ(panel->scaleX(), 2);
    // Rotation by 90 degrees swaps the extent.
    panel->setScale(1);
    panel->setRotation(90);
    Rect r = panel->getBounds(root.get());
    // Compared with a tolerance, since the sine and cosine of 90 degrees leave rounding errors.
    EXPECT_NEAR(r.width, 30, 1e-9);
    EXPECT_NEAR(r.height, 50, 1e-9);

    // Hidden children do not count.
    shape->setVisible(false);
    EXPECT_TRUE(panel->getBounds(panel.get()).isEmptyExtent());
}

TEST_F(DisplayTest, OverriddenBoundsAreSeparateFromContentExtent) {
    // Reports its frame alone as its bounds, whatever else it holds.
    struct Panel : Sprite {
        std::shared_ptr<Shape> frame;
        Rect getBounds(const DisplayObject*) const override { return frame->getBounds(this); }
    };
    auto p = std::make_shared<Panel>();
    p->frame = box(0, 0, 100, 50);
    p->addChild(p->frame);
    p->addChild(box(-300, 0, 10, 10));
    EXPECT_EQ(p->getBounds(nullptr), (Rect{0, 0, 100, 50}));
    // The extent joins both boxes despite the override: from -300 to 100 makes 400 wide.
    EXPECT_EQ(p->contentExtent(), (Rect{-300, 0, 400, 50}));
}

TEST_F(DisplayTest, MaskLimitsBoundsAndHits) {
    auto stage = std::make_shared<Stage>(400, 400);
    auto s = std::make_shared<Sprite>();
    stage->addChild(s);
    s->addChild(box(0, 0, 200, 200));
    auto m = box(0, 0, 50, 50);
    s->addChild(m);
    s->setMask(m);
    // The mask cuts the 200 by 200 content down to its own 50 by 50.
    EXPECT_EQ(s->getBounds(s.get()), (Rect{0, 0, 50, 50}));
    EXPECT_TRUE(s->hitTestPoint(10, 10));
    EXPECT_TRUE(m->isMask());

    // An ancestor cannot mask its descendant (it would own itself).
    auto kid = std::make_shared<Sprite>();
    s->addChild(kid);
    // The call leaves the mask null.
    kid->setMask(s);
    EXPECT_EQ(kid->mask(), nullptr);
}

TEST_F(DisplayTest, ShapeHitFollowsTheShape) {
    auto stage = std::make_shared<Stage>(400, 400);
    auto c = std::make_shared<Shape>();
    c->graphics().beginFill(0);
    c->graphics().drawCircle(100, 100, 50);
    c->graphics().endFill();
    stage->addChild(c);
    EXPECT_TRUE(c->hitTestPoint(100, 100));
    // The point is 45 off the centre both ways, about 63.6 away and so beyond the radius of 50,
    // yet inside the box from 50 to 150.
    EXPECT_FALSE(c->hitTestPoint(55, 55));       // inside the bounds, outside the circle
    EXPECT_TRUE(c->hitTestPoint(55, 55, false));  // bounds test
}

TEST_F(DisplayTest, InvalidateReachesAncestors) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Shape>();
    a->addChild(b);
    // Revisions are compared only for being equal or not; the size of the step does not matter.
    auto before = a->revision();
    b->graphics().lineStyle(2, 0);
    b->graphics().lineTo(5, 5);
    EXPECT_NE(a->revision(), before);
    before = a->revision();
    auto bRev = b->revision();
    b->setX(3);  // a move changes the parent's picture, not the child's content
    EXPECT_NE(a->revision(), before);
    EXPECT_EQ(b->revision(), bRev);
}

TEST_F(DisplayTest, MovieClipFramesLabelsAndScripts) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto clip = std::make_shared<MovieClip>(5);
    clip->addLabel("_up", 1);
    clip->addLabel("_over", 2);
    clip->addLabel("_down", 3);
    std::vector<int> entered;
    for (int f = 1; f <= 5; ++f) clip->addFrameScript(f, [&entered](MovieClip& m) { entered.push_back(m.currentFrame()); });
    clip->gotoAndStop("_down");
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->currentLabel(), "_down");
    // An unknown label leaves the clip where it is, while a frame number past the end is cut to
    // the last frame: 99 becomes 5.
    clip->gotoAndStop("nope");
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->currentLabel(), "_down");  // the nearest label before

    // Off the stage a playing clip waits.
    clip->gotoAndPlay(1);
    // Cleared after the jump, so that the log holds just the frames entered by running.
    entered.clear();
    Scheduler::main().runFrames(2);
    EXPECT_EQ(clip->currentFrame(), 1);
    stage->addChild(clip);
    Scheduler::main().runFrames(6);
    // Six ticks from frame 1, wrapping from 5 to 1. The two ticks spent off the stage were not
    // saved up.
    EXPECT_EQ(entered, (std::vector<int>{2, 3, 4, 5, 1, 2}));

    // A script that stops the clip at the end.
    clip->addFrameScript(5, [](MovieClip& m) { m.stop(); });
    // The clip stands at 2, so three ticks bring it to 5; the other seven must not move it on.
    Scheduler::main().runFrames(10);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(DisplayTest, MovieClipChildrenExistOnTheirFramesOnly) {
    auto clip = std::make_shared<MovieClip>(4);
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), own = std::make_shared<Sprite>();
    clip->addChild(own);
    // The two numbers are the first and last frame of the child, both included: a is there on 1
    // and 2, b from 2 to 4.
    clip->placeChild(a, 1, 2);
    clip->placeChild(b, 2, 4);
    EXPECT_TRUE(clip->contains(a.get()));
    EXPECT_FALSE(clip->contains(b.get()));
    clip->gotoAndStop(2);
    // On the frame they share, a lies below b.
    EXPECT_LT(clip->getChildIndex(a.get()), clip->getChildIndex(b.get()));
    clip->gotoAndStop(3);
    EXPECT_FALSE(clip->contains(a.get()));
    EXPECT_TRUE(clip->contains(b.get()));
    EXPECT_TRUE(clip->contains(own.get()));  // code-added children stay

    clip->addKeyframe(b.get(), 2, {.x = 0, .alpha = 1});
    clip->addKeyframe(b.get(), 4, {.x = 100, .alpha = 0});
    clip->gotoAndStop(3);
    // Frame 3 is halfway between the keyframes at 2 and 4, so x is 50 on the way from 0 to 100 and
    // alpha 0.5 on the way from 1 to 0.
    EXPECT_DOUBLE_EQ(b->x(), 50);
    EXPECT_DOUBLE_EQ(b->alpha(), 0.5);
}
