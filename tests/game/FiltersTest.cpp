/*
 * Drives the filter bar and its pop-up on a headless stage, with taps at real positions. A tap on
 * the bar puts the pop-up on the root, and only then can its rows be tapped to switch categories
 * or safe content. The values live in the shared game data, and the bar and the pop-up each show
 * them with their own ticks, so the tests compare data, both ticks and sometimes the saved
 * settings file. Changes made straight in the data are followed by a call that makes the ticks
 * catch up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "game/Copies.h"
#include "game/art/PlayArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/play/Filters.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sound/SilentAudio.h"
#include "platform/text/TextField.h"

namespace {

using game::Filters;
using platform::MovieClip;

class FiltersTest : public testing_support::StageFixture {
protected:
    // The base fixture goes first, since it provides the root that the bar is added to.
    void SetUp() override {
        StageFixture::SetUp();
        bar = std::make_shared<Filters>();
        bar->setY(48);
        root->addChild(bar);
    }

    // Rows sit in the pop-up and indicators in the bar, under the same names: f0 to f2 for the
    // categories and fSafe for safe content.
    MovieClip* row(const std::string& name) const { return bar->filterPopup->child<MovieClip>(name); }
    platform::DisplayObject* indicator(const std::string& name) const { return bar->filterOptions->getChildByName(name); }
    // Finds the tick in either layout: directly in the item, or inside its checkBox. The item must
    // be a container with one of the two.
    static bool ticked(platform::DisplayObject* o) {
        auto* c = dynamic_cast<platform::Container*>(o);
        if (auto* t = c->getChildByName("ticker")) return t->visible();
        return c->child<platform::Container>("checkBox")->getChildByName("ticker")->visible();
    }
    // Both ticks of a category (or of safe content) show the same value; this is it.
    bool shown(const std::string& name) const {
        // A mismatch is recorded as a failure but does not stop the test; the bar's value is then
        // returned.
        const bool a = ticked(indicator(name)), b = ticked(row(name));
        EXPECT_EQ(a, b) << name;
        return a;
    }
    // Counts from the start of the test, so expected numbers include the beep of the opening tap.
    int beeps() { return host.sound().playCount(game::MultiLanguageButton::BEEP_ASSET); }

    std::shared_ptr<Filters> bar;
};

TEST_F(FiltersTest, TheBarOpensThePopUpOverEverything) {
    // Until the first tap neither the cover nor the pop-up is on the stage.
    EXPECT_EQ(bar->tapa->parent(), nullptr);
    EXPECT_EQ(bar->filterPopup->parent(), nullptr);
    EXPECT_TRUE(bar->cacheAsBitmap());
    EXPECT_FALSE(bar->mouseChildren());
    ASSERT_TRUE(host.tap(*bar));
    ASSERT_TRUE(bar->isOpen());
    // The pop-up is the topmost child and the cover lies directly under it, so the cover catches
    // taps meant for anything else on the root.
    EXPECT_EQ(root->getChildIndex(bar->filterPopup.get()), root->numChildren() - 1);
    EXPECT_EQ(root->getChildIndex(bar->tapa.get()), root->numChildren() - 2);
    EXPECT_EQ(beeps(), 1);
    // A tap on the pop-up itself does not close it; one on the cover does.
    const double p = root->scaleX();
    // The pop-up's position is in the root's units while taps are in screen units, hence the
    // scale.
    host.tap((bar->filterPopup->x() + 30) * p, (bar->filterPopup->y() + 20) * p);
    EXPECT_TRUE(bar->isOpen());
    host.tap(5, 790);
    EXPECT_FALSE(bar->isOpen());
    EXPECT_EQ(beeps(), 1);  // closing is silent
}

TEST_F(FiltersTest, TogglesAreSavedAndShownOnBothTicks) {
    EXPECT_TRUE(host.tap(*bar));
    for (const char* name : {"f0", "f1", "f2"}) EXPECT_TRUE(shown(name));
    EXPECT_FALSE(shown("fSafe"));
    ASSERT_TRUE(host.tap(*row("f1")));
    EXPECT_EQ(data->filterArray(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(shown("f1"));
    EXPECT_TRUE(shown("f0"));
    ASSERT_TRUE(host.tap(*row("f0")));
    ASSERT_TRUE(host.tap(*row("f2")));
    // Nothing keeps a category on.
    EXPECT_EQ(data->filterArray(), (std::vector<bool>{false, false, false}));
    ASSERT_TRUE(host.tap(*row("fSafe")));
    EXPECT_TRUE(data->safeMode());
    EXPECT_TRUE(shown("fSafe"));
    EXPECT_TRUE(bar->isOpen());
    // One beep for opening and one for each of the four rows tapped: f1, f0, f2 and fSafe.
    EXPECT_EQ(beeps(), 5);
    // The settings are saved on the next frame, so the file is read only after one has run.
    host.runFrames(1);
    auto saved = testing_support::readJsonFile(testing_support::privateFile(game::Data::SETTINGS_FILE));
    EXPECT_EQ(saved["filterArray"], nlohmann::json::array({false, false, false}));
    EXPECT_EQ(saved["safeMode"], true);
}

TEST_F(FiltersTest, ValuesChangedElsewhereShowWhenAsked) {
    data->setFilterArray({false, true, false});
    bar->showFilterValues();
    EXPECT_FALSE(shown("f0"));
    EXPECT_TRUE(shown("f1"));
    data->reset();
    // f0 and f2 were off before this, so their ticks must really change.
    bar->tickAllCategories();
    for (const char* name : {"f0", "f1", "f2"}) EXPECT_TRUE(shown(name));
}

TEST_F(FiltersTest, AnOddListInTheSettingsStillGivesThreeToggles) {
    // Too short, too long, not a list, and a list without entries.
    for (const char* list : {"[false]", "[true, false, true, false, false]", "\"yes\"", "[]"}) {
        testing_support::writeFile(testing_support::privateFile(game::Data::SETTINGS_FILE),
                                   std::string(R"({"filterArray":)") + list + "}");
        // Both pointers to the old data are let go before a new one is made, so the values come
        // from the file just written. Unlike data->reset() in the test above, this drops the
        // object rather than its contents.
        game::Data::data.reset();
        data.reset();
        makeData();
        data->init(0);
        bar->showFilterValues();
        const auto values = data->filterArray();
        ASSERT_EQ(values.size(), 3u) << list;
        // Compares the ticks with whatever the data settled on, so the bar and the data must agree
        // on how an odd list is read.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(std::string("f").append(std::to_string(i))), values[static_cast<std::size_t>(i)]) << list;
    }
    // Carries on from the last list, []: f2 counts as on there, so a single tap turns it off, and
    // the list still has three entries.
    EXPECT_TRUE(host.tap(*bar));
    EXPECT_TRUE(host.tap(*row("f2")));
    EXPECT_EQ(data->filterArray().size(), 3u);
    EXPECT_FALSE(data->filterArray()[2]);
}

TEST_F(FiltersTest, RowsNameTheCategoriesInTheCurrentLanguage) {
    for (int lan : {0, 1, 4}) {
        data->init(lan);
        // The bar is put back on the root after the language change, and its texts and positions
        // are expected to follow from then on.
        root->removeChild(bar.get());
        root->addChild(bar);
        for (int i = 0; i < 3; ++i) {
            auto* box = row(std::string("f").append(std::to_string(i)))->child<platform::TextField>("box");
            EXPECT_EQ(box->text(), data->categoryArray()[static_cast<std::size_t>(i)].name) << lan;
            auto* area = row(std::string("f").append(std::to_string(i)))->getChildByName("areaClick");
            // The tappable area follows the text and ends 25 past it: a box at 30 with text 100
            // wide gives 155.
            EXPECT_NEAR(area->width(), box->x() + box->textWidth() + 25, 0.01);
            EXPECT_NEAR(box->boxWidth(), box->textWidth() + 20, 0.01);
        }
        EXPECT_EQ(row("fSafe")->child<platform::TextField>("box")->text(), game::Copies::getCopy("safeMode"));
        auto* label = bar->filterOptions->child<platform::TextField>("filterTolvos");
        EXPECT_EQ(label->text(), game::Copies::getCopy("filterTolvos"));
        // Positions run as a chain, each item 20 after the one before, so a longer label in one
        // language pushes the indicators along.
        EXPECT_NEAR(indicator("f0")->x(), label->x() + label->textWidth() + 20, 1e-9);
        EXPECT_NEAR(indicator("f1")->x(), indicator("f0")->x() + indicator("f0")->width() + 20, 1e-9);
    }
}

TEST_F(FiltersTest, TheBarShrinksOnNarrowScreensAndStretchesItsBackings) {
    // The options are 472.4 wide at scale 1, their first indicator at 132.17.
    struct Case {
        int width;
        double scale, x, titleWidth;
        // pointerX is in the pop-up's own units, before its scale.
        double popupX, popupScale, pointerX;
    };
    // At 960 the options start at (960 - 472.4) / 2 = 243.8, and 132.17 more gives the pop-up's
    // 375.97. At 400 the indicator is at 15 + 132.17 * 0.783235 = 118.52, so a pop-up held at 10
    // needs its pointer at 18 + 108.52 = 126.52. At 200 it is at 62.56, and the distance is
    // divided by the pop-up's scale: 18 + 52.56 / 0.473684 = 128.97.
    for (auto c : std::vector<Case>{// Room to spare: natural size, centred; the pop-up under the first indicator.
                                    {960, 1, 243.8, 602.2864, 375.9729, 1, 18},
                                    // (400 - 30) / 472.4; the pop-up kept 10 from the edge, pointing back at it.
                                    {400, 0.783235, 15, 295.7790, 10, 1, 126.5223},
                                    // The pop-up too is scaled to the width less 20.
                                    {200, 0.359865, 15, 144.0065, 10, 0.473684, 128.9691}}) {
        bar->setScreenSize(c.width, 600);
        auto* options = bar->filterOptions;
        EXPECT_NEAR(options->scaleX(), c.scale, 1e-6) << c.width;
        EXPECT_NEAR(options->x(), c.x, 1e-4) << c.width;
        // The title's backing ends 358.49 into the options, scaled with them: 15 + 358.49 *
        // 0.783235 = 295.78 at width 400.
        EXPECT_NEAR(bar->filterTitle->width(), c.titleWidth, 1e-4) << c.width;
        // The second backing starts after a gap of 4 and runs to the right edge, so the two span
        // the screen at any of these widths.
        EXPECT_NEAR(bar->filterBackground->x(), c.titleWidth + 4, 1e-4) << c.width;
        EXPECT_NEAR(bar->filterBackground->x() + bar->filterBackground->width(), c.width, 1e-6);
        EXPECT_NEAR(bar->filterPopup->x(), c.popupX, 1e-4) << c.width;
        EXPECT_NEAR(bar->filterPopup->scaleX(), c.popupScale, 1e-6) << c.width;
        EXPECT_NEAR(bar->filterPopup->getChildByName("pointer")->x(), c.pointerX, 1e-4) << c.width;
        EXPECT_NEAR(bar->tapa->width(), c.width, 1e-6);
    }
}

}  // namespace
