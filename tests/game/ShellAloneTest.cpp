/*
 * Runs the main menu and the header without the main class, to show that they reach the rest of
 * the game through their host interface alone. Taps on the stage turn into calls that
 * RecordingHost writes down in order, and the tests compare that list. Data is real but sits on a
 * scripted connection, so a server answer arrives when a test sends it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeConnection.h"
#include "RecordingHost.h"
#include "TestStorage.h"
#include "game/Data.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/header/BotonesHeader.h"
#include "game/header/Header.h"
#include "game/sections/MainMenu.h"
#include "game/sections/main/OptionsInMain.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"
#include "riddle/RemoteMethods.h"

using namespace testing_support;
using game::Data;
using Calls = std::vector<std::string>;

namespace {

// The header and the main menu on a stage of their own, with a recording host
// in place of the main class.
class ShellAloneTest : public ::testing::Test {
protected:
    // Storage is emptied before Data is created, so that nothing saved by an earlier test can
    // reach the model.
    void SetUp() override {
        freshStorage();
        Data::data = std::make_shared<Data>(&host.stage(), conn);
        Data::data->init(0);
    }
    // The views leave the stage while the model still exists. Data and the beep are static and
    // would otherwise live on into the next test.
    void TearDown() override {
        host.stage().removeChildren();
        Data::data.reset();
        game::MultiLanguageButton::beep.reset();
    }

    // Declared first and so destroyed last: the model is given a pointer to this host's stage.
    platform::HeadlessHost host{1280, 800, 160};
    std::shared_ptr<FakeConnection> conn = std::make_shared<FakeConnection>();
    RecordingHost app;
};

TEST_F(ShellAloneTest, MainMenuAsksItsHost) {
    auto menu = std::make_shared<game::MainMenu>();
    menu->setHost(&app);
    host.stage().addChild(menu);
    menu->setPosition(480, 300);
    auto* block = menu->options.get();
    ASSERT_TRUE(host.tap(*block->getChildByName("bCreate")));
    ASSERT_TRUE(host.tap(*block->getChildByName("bPlay")));
    ASSERT_TRUE(host.tap(*block->getChildByName("bMyTolvos")));
    // Create makes two calls, and their order counts: the process is restarted before its section
    // is put.
    EXPECT_EQ(app.calls, (Calls{"restartCreate", "put:createProcess", "put:playProcess", "put:myTolvo"}));

    // The count takes the host's format.
    app.format.setGroupingSeparator(" ");
    auto calls = conn->callsTo(riddle::RemoteMethods::INIT, true);
    ASSERT_EQ(calls.size(), 1u);
    // The reply is sent after the separator was changed, so 1250000 must come out with the host's
    // spaces.
    conn->respond(calls[0], FakeConnection::ok({{"en", 1250000}}));
    auto* info = menu->footer->child<platform::Sprite>("tolvoInfo");
    EXPECT_EQ(info->child<platform::TextField>("totalBox")->text(), "1 250 000");
}

TEST_F(ShellAloneTest, HeaderAsksItsHost) {
    auto header = std::make_shared<game::Header>();
    header->setHost(&app);
    host.stage().addChild(header);
    auto& menu = *header->child<game::BotonesHeader>("botones");
    for (const char* name : {"btStats", "btTrophies", "btUserOptions", "btInfo", "btMainMenu", "btLanguage"}) {
        // Choosing an entry folds the menu, so it is opened anew in each round.
        ASSERT_TRUE(host.tap(*menu.getChildByName("btMas")));
        ASSERT_TRUE(host.tap(*menu.getChildByName(name))) << name;
    }
    // The language button has a call of its own, since the language screen is not put as a
    // section.
    EXPECT_EQ(app.calls, (Calls{"put:stats", "put:trophies", "put:userOptions", "put:info", "put:mainMenu", "language"}));
}

}  // namespace
