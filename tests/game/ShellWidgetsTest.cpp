#include <gtest/gtest.h>

#include "game/art/HeaderArt.h"

#include <memory>

#include "RecordingHost.h"
#include "game/frontend/CustomCellRenderer.h"
#include "game/frontend/CustomComboBox.h"
#include "game/frontend/LiquidComponent.h"
#include "game/frontend/Scrollbar.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

using game::Scrollbar;
using platform::HeadlessHost;

namespace {

// A filled rectangle with its corner at the origin. The drawn area is what gives the shape its
// size, which matters where it serves as the list's mask.
std::shared_ptr<platform::Shape> rect(double w, double h) {
    auto s = std::make_shared<platform::Shape>();
    s->graphics().beginFill(0xCCCCCC);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// A list of `items` rows, 60 apart, seen through a 472-high mask at (0, 0).
struct ListScreen {
    std::shared_ptr<platform::Sprite> screen = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> list = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Shape> mask = rect(300, 472);
    std::shared_ptr<Scrollbar> bar = std::make_shared<Scrollbar>();
    int clicks = 0;

    // A row that counts its clicks through a pointer into the owning ListScreen, so that screen
    // has to outlive any click on the row. At 58 high in a spacing of 60 it leaves a gap of 2 to
    // the next row.
    struct Item : platform::Sprite {
        int* clicks;
        explicit Item(int* c) : clicks(c) {
            graphics().beginFill(0xFFFFFF);
            graphics().drawRect(0, 0, 300, 58);
            graphics().endFill();
            addEventListener(platform::PointerEvent::CLICK, this, &Item::onClick);
        }
        void onClick() { ++*clicks; }
    };

    // Rebuilds the list from nothing, so it can shrink as well as grow. Rows are added only while
    // a whole one fits: a height of 500 gives 8 rows ending at 480, and the last 20 units stay
    // without a row.
    void fill(double height) {
        list->removeChildren();
        // Without this the backing drawn by an earlier call, say 1200 high, would still count when
        // a shorter list is measured.
        list->graphics().clear();
        for (double y = 0; y + 60 <= height; y += 60) {
            auto item = std::make_shared<Item>(&clicks);
            item->setY(y);
            list->addChild(item);
        }
        // The list's exact height.
        list->graphics().beginFill(0xFFFFFF, 0);
        list->graphics().drawRect(0, 0, 300, height);
        list->graphics().endFill();
    }

    // The bar stands at x = 320, clear of the 300 wide list, so tests press at x = 325 for the
    // thumb and at x = 100 for the list. Calling init() is left to the test, because the list has
    // no height before fill().
    explicit ListScreen(HeadlessHost& host) {
        screen->addChild(list);
        screen->addChild(mask);
        bar->setX(320);
        screen->addChild(bar);
        host.stage().addChild(screen);
    }
    double thumbY() const { return bar->dragHandleMC()->y(); }
};

// One unit per pixel.
class ShellWidgetsTest : public ::testing::Test {
protected:
    HeadlessHost host{800, 600, 120};
};

// The thumb is 472 * 472 / 1200 = 185.65, rounded to 186, which leaves it 472 - 186 = 286 to
// travel. The list has 1200 - 472 = 728 to travel, or 12.13 items, so one item takes 286 / 12.13 =
// 23.57 of the thumb's way.
TEST_F(ShellWidgetsTest, ScrollerWorkedExample) {
    ListScreen s(host);
    s.fill(1200);
    s.bar->init(s.list, 472, 60, s.mask);
    EXPECT_TRUE(s.bar->initiated);
    EXPECT_TRUE(s.bar->visible());
    EXPECT_NEAR(s.bar->dragHandleMC()->height(), 186, 1e-9);
    EXPECT_NEAR(s.bar->oneItemDisplacement, (472.0 - 186) / ((1200.0 - 472) / 60), 1e-9);
    EXPECT_NEAR(s.bar->oneItemDisplacement, 23.57, 0.01);
    EXPECT_NEAR(s.bar->wheelDisplacement, s.bar->oneItemDisplacement / 3, 1e-12);
    EXPECT_DOUBLE_EQ(s.bar->range, 286);
    // The argument is a fraction of the track, 1 being the bottom. There the list has moved 286 *
    // 2.545 = 728 units up.
    s.bar->moveSliderTo(1);
    EXPECT_NEAR(s.bar->ratio, (1200.0 - 472) / 286, 1e-9);
    EXPECT_DOUBLE_EQ(s.list->y(), -(1200 - 472)) << "the last item at the mask's lower edge";
    s.bar->moveSliderTo(0);
    EXPECT_DOUBLE_EQ(s.list->y(), 0);
}

TEST_F(ShellWidgetsTest, ShortListsDoNotScroll) {
    ListScreen s(host);
    s.fill(472);  // exactly the mask's height
    s.bar->init(s.list, 472, 60, s.mask);
    EXPECT_FALSE(s.bar->initiated);
    EXPECT_FALSE(s.bar->visible());
    host.pointer().wheel(100, 100, -3);
    EXPECT_DOUBLE_EQ(s.list->y(), 0);

    // Long at one init, short at the next.
    s.fill(1200);
    s.bar->init(s.list, 472, 60, s.mask);
    EXPECT_TRUE(s.bar->initiated);
    // The second init has to undo the first: neither the wheel nor a drag over the list may still
    // act on what was set up for the long list.
    s.fill(300);
    s.bar->init(s.list, 472, 60, s.mask);
    EXPECT_FALSE(s.bar->visible());
    host.pointer().wheel(100, 100, -3);
    host.drag(100, 200, 100, 50);
    host.runFrames(10);
    EXPECT_DOUBLE_EQ(s.list->y(), 0);
}

TEST_F(ShellWidgetsTest, ThumbOfAtLeastOneItem) {
    ListScreen s(host);
    s.fill(500);
    s.bar->init(s.list, 472, 60, s.mask);
    ASSERT_TRUE(s.bar->initiated);
    // 472 * 472 / 500 = 445.6 is larger than the spacing; nearly the whole track.
    EXPECT_NEAR(s.bar->dragHandleMC()->height(), 446, 1e-9);
    // 472 * 472 / 3000 = 74.26 rounds to 74, still above the spacing of 60, so the lower limit
    // does not come into play here.
    s.fill(3000);
    s.bar->init(s.list, 472, 60, s.mask);
    EXPECT_NEAR(s.bar->dragHandleMC()->height(), 74, 1e-9);
    // A spacing as tall as the track leaves the thumb nowhere to go: inactive, no division by zero.
    s.bar->init(s.list, 472, 472, s.mask);
    EXPECT_FALSE(s.bar->initiated);
}

// A wheel event moves the thumb one step whatever the size of its delta; the sign gives the
// direction. A step is a third of an item, about 7.86. The hundred turns of -1 reach the bottom at
// 286 only because each counts in full, 786 in all; at a third of a step each they would stop at
// 262.
TEST_F(ShellWidgetsTest, WheelSteps) {
    ListScreen s(host);
    s.fill(1200);
    s.bar->init(s.list, 472, 60, s.mask);
    host.pointer().wheel(100, 100, 3);
    EXPECT_DOUBLE_EQ(s.thumbY(), 0) << "already at the top";
    host.pointer().wheel(100, 100, -3);
    EXPECT_NEAR(s.thumbY(), s.bar->wheelDisplacement, 1e-9);
    EXPECT_LT(s.list->y(), 0);
    EXPECT_EQ(s.list->y(), std::round(s.list->y())) << "whole units";
    // A delta of 0 has no direction, so the thumb must stay where it is.
    host.pointer().wheel(100, 100, 0);
    EXPECT_NEAR(s.thumbY(), s.bar->wheelDisplacement, 1e-9);
    for (int i = 0; i < 100; ++i) host.pointer().wheel(100, 100, -1);
    EXPECT_DOUBLE_EQ(s.thumbY(), s.bar->bottom);
}

TEST_F(ShellWidgetsTest, GlideToTheNearestItem) {
    ListScreen s(host);
    s.fill(1200);
    s.bar->init(s.list, 472, 60, s.mask);
    double d = s.bar->oneItemDisplacement;
    struct Case {
        double releaseAt;
        double restsAt;
    };
    // Exactly half way goes to the lower one (the larger y).
    for (Case c : {Case{d * 2.3, d * 2}, Case{d * 2.7, d * 3}, Case{d * 2.5, d * 3}}) {
        // The previous case left the thumb resting on an item, so each one starts again from the
        // top.
        s.bar->putSliderAt(0);
        // Press on the thumb, move it, release.
        double grabY = 5;
        host.down(325, grabY);
        // The thumb is held 5 below its top and keeps that offset, so its y equals the distance
        // the pointer has moved.
        host.move(325, grabY + c.releaseAt);
        EXPECT_NEAR(s.thumbY(), c.releaseAt, 1e-9);
        host.up(325, grabY + c.releaseAt);
        // Longer than the 0.2 s glide, so the thumb has come to rest.
        host.advance(300);
        EXPECT_NEAR(s.thumbY(), c.restsAt, 1e-9);
        // The list sits a whole number of items from its rest.
        double items = -s.list->y() / 60;
        // The list moves in whole units, so it can be a fraction of a unit off; 0.02 of an item
        // allows 1.2 units.
        EXPECT_NEAR(items, std::round(items), 0.02);
    }
}

TEST_F(ShellWidgetsTest, InitStopsAGlideAndStartsNone) {
    // Re-attached while the thumb glides, or while a drag of the thumb or of
    // the list is under way: the new attachment rests at the top.
    enum class Before { Gliding, DraggingThumb, DraggingList };
    for (Before before : {Before::Gliding, Before::DraggingThumb, Before::DraggingList}) {
        SCOPED_TRACE(static_cast<int>(before));
        ListScreen s(host);
        s.fill(1200);
        s.bar->init(s.list, 472, 60, s.mask);
        // Read before the second init, because the 1800 high list gets a different displacement.
        double d = s.bar->oneItemDisplacement;
        if (before == Before::DraggingList) {
            host.down(100, 300);
            host.runFrames(1);
            // The finger goes up to move the thumb down. 2.6 items lies between two stops, so a
            // glide that survived the init would show as movement.
            host.move(100, 300 - 2.6 * d);
            host.runFrames(1);
        } else {
            host.down(325, 5);
            host.move(325, 5 + 2.6 * d);
            if (before == Before::Gliding) {
                host.up(325, 5 + 2.6 * d);
                host.advance(50);  // part of the 0.2 s glide
            }
        }
        // Makes sure the thumb had really left the top; otherwise the checks after the new init
        // would prove nothing.
        ASSERT_GT(s.thumbY(), 0);
        s.fill(1800);
        s.bar->init(s.list, 472, 60, s.mask);
        EXPECT_DOUBLE_EQ(s.thumbY(), 0);
        host.advance(400);
        EXPECT_DOUBLE_EQ(s.thumbY(), 0) << "no glide after the new init";
        EXPECT_DOUBLE_EQ(s.list->y(), s.bar->ctrl) << "the list stays where the init found it";
        // Dragging the list switches this off. If init did not switch it on again, the rows would
        // stay deaf to taps.
        EXPECT_TRUE(s.list->mouseChildren());
        // The pointer's release of the old drag moves nothing either.
        host.up(100, 100);
        host.advance(400);
        EXPECT_DOUBLE_EQ(s.thumbY(), 0);
        // The stage keeps the screen alive, so without this the old list would stay under the next
        // one, its rows still pointing at this round's counter.
        host.stage().removeChildren();
    }
}

TEST_F(ShellWidgetsTest, FingerOnTheListScrollsOrTaps) {
    ListScreen s(host);
    s.fill(1200);
    s.bar->init(s.list, 472, 60, s.mask);
    // A tap without moving reaches the item.
    host.tap(100, 100);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_TRUE(s.list->mouseChildren());
    // A drag up moves the list up, ratio times the finger.
    host.down(100, 300);
    host.runFrames(1);
    host.move(100, 280);
    host.runFrames(1);
    EXPECT_FALSE(s.list->mouseChildren()) << "the items take no taps while the list moves";
    // With the finger 20 up, the thumb is 20 down and the list about 20 * 2.545 = 51 up. That is
    // 20 / 23.57 = 0.85 of an item, so the release glides on to the first item.
    EXPECT_NEAR(s.thumbY(), 20, 1e-9);
    host.up(100, 280);
    EXPECT_TRUE(s.list->mouseChildren());
    host.advance(300);
    double items = -s.list->y() / 60;
    EXPECT_NEAR(items, std::round(items), 0.02);
    EXPECT_EQ(s.clicks, 1);
}

TEST_F(ShellWidgetsTest, ComboBoxPicksAndSaysSo) {
    auto root = std::make_shared<game::LiquidComponent>();
    host.stage().addChild(root);
    auto combo = std::make_shared<game::CustomComboBox>(300, 48);
    combo->setPosition(50, 40);
    root->addChild(combo);
    struct Changes : platform::EventDispatcher {
        int n = 0;
        void on() { ++n; }
    } changes;
    combo->addEventListener(game::CustomComboBox::CHANGE, &changes, &Changes::on);
    combo->setPrompt("Select one");
    EXPECT_EQ(combo->textField()->text(), "Select one");
    host.tap(*combo);
    EXPECT_FALSE(combo->isOpen()) << "nothing to pick";
    // The data is ten times the index, so mixing up the two would show in the checks below.
    for (int i = 0; i < 14; ++i) combo->addItem({"item " + std::to_string(i), i * 10});
    host.tap(*combo);
    ASSERT_TRUE(combo->isOpen());
    auto rows = combo->rows();
    ASSERT_EQ(rows.size(), 14u);
    auto* list = root->getChildByName("comboList");
    ASSERT_NE(list, nullptr) << "the open list lies on the display root";
    // Ten rows show; the rest scroll.
    auto* scroller = dynamic_cast<platform::Container*>(list)->child<Scrollbar>("scroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->initiated);
    ASSERT_TRUE(host.tap(*rows[2]));
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(combo->selectedIndex(), 2);
    EXPECT_EQ(combo->selectedItem()->data, 20);
    EXPECT_EQ(combo->textField()->text(), "item 2");
    EXPECT_EQ(changes.n, 1);
    // The same row again: no change.
    host.tap(*combo);
    // The list was closed and opened again, so the rows are fetched anew instead of reusing the
    // earlier ones.
    host.tap(*combo->rows()[2]);
    EXPECT_EQ(changes.n, 1);
    // A tap beside the list closes it.
    host.tap(*combo);
    host.tap(700, 580);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(combo->selectedIndex(), 2);
    // Emptying the box also drops the selection, and with nothing selected the prompt returns.
    combo->removeAll();
    EXPECT_EQ(combo->selectedIndex(), -1);
    EXPECT_EQ(combo->textField()->text(), "Select one");
    EXPECT_EQ(combo->textField()->defaultTextFormat().size, 24);
    EXPECT_EQ(combo->textField()->defaultTextFormat().color, 0x30445Cu);
}

// An open list never covers the header's band nor runs off the bottom: where
// neither side takes all ten rows, the roomier side shows what fits and scrolls
// (a drop-down low on a 600-unit screen once opened over the header).
TEST_F(ShellWidgetsTest, ComboListKeepsBetweenTheHeaderAndTheBottom) {
    struct Case {
        double y;
        bool up;
    };
    for (const Case c : {Case{40, false}, Case{480, true}, Case{300, false}, Case{330, true}}) {
        SCOPED_TRACE(c.y);
        auto root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
        auto combo = std::make_shared<game::CustomComboBox>(300, 48);
        for (int i = 0; i < 14; ++i) combo->addItem({"item " + std::to_string(i), i});
        combo->setPosition(50, c.y);
        root->addChild(combo);
        host.tap(*combo);
        ASSERT_TRUE(combo->isOpen());
        const auto list = root->getChildByName("comboList")->getBounds(root.get());
        EXPECT_GE(list.top(), game::art::header::BAR_HEIGHT);
        EXPECT_LE(list.bottom(), 600);
        EXPECT_EQ(list.top() < c.y, c.up) << "opens " << (c.up ? "up" : "down");
        host.stage().removeChildren();
    }
}

// A screen that keeps its drop-down 40 units above its bottom edge, in the middle.
struct ComboScreen : game::LiquidComponent {
    std::shared_ptr<game::CustomComboBox> combo = std::make_shared<game::CustomComboBox>(300, 48);
    ComboScreen() {
        for (int i = 0; i < 3; ++i) combo->addItem({"item " + std::to_string(i), i});
        addChild(combo);
    }
    // A size of 800 by 600 puts the box at (250, 300) and 600 by 800 puts it at (150, 500), so the
    // resize in the test moves it in both directions.
    void setScreenSize(int width, int height) override { combo->setPosition(width / 2.0 - 150, height - 300); }
};

TEST_F(ShellWidgetsTest, ComboListFollowsAResizeAndLeavesWithItsOwner) {
    auto root = std::make_shared<game::LiquidComponent>();
    host.stage().addChild(root);
    // The application's pop-up layer is the root here; the screen finds it through the host.
    testing_support::RecordingHost app;
    app.overlay = root.get();
    root->setHost(&app);
    auto screen = std::make_shared<ComboScreen>();
    root->addChild(screen);
    auto& combo = *screen->combo;
    host.tap(combo);
    ASSERT_TRUE(combo.isOpen());
    ASSERT_NE(root->getChildByName("comboList"), nullptr) << "on the host's pop-up layer";
    auto underTheBox = [&] {
        auto* list = root->getChildByName("comboList");
        platform::Point corner = combo.localToGlobal({0, 48});
        platform::Point top = list->localToGlobal({0, 0});
        EXPECT_NEAR(top.x, corner.x, 1e-6);
        EXPECT_NEAR(top.y, corner.y, 1e-6);
    };
    underTheBox();
    host.resize(600, 800);
    ASSERT_TRUE(combo.isOpen());
    underTheBox();
    // Picking still works where the list now is.
    ASSERT_TRUE(host.tap(*combo.rows()[1]));
    EXPECT_EQ(combo.selectedIndex(), 1);

    // The owner leaves the display: the list and its cover go with it.
    host.tap(combo);
    ASSERT_TRUE(combo.isOpen());
    root->removeChild(screen.get());
    EXPECT_FALSE(combo.isOpen());
    EXPECT_EQ(root->getChildByName("comboList"), nullptr);
    EXPECT_EQ(root->getChildByName("comboCover"), nullptr);
}

}  // namespace
