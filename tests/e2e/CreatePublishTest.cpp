/*
 * Drives the create section through its three steps on a headless host, publishes to a real server
 * process, then loads the riddle as a second player and holds the replayed strokes against the
 * ones drawn. The players live one after the other in one process: player() repoints the shared
 * storage folders and Data::data, so whatever reads those afterwards belongs to the newer player.
 * Waiting goes through pump(), which moves the host's clock while the server answers in real time.
 * SetUp saves the storage folders, and TearDown puts them back with the gateway address and the
 * tutorial riddles.
 */
#include <gtest/gtest.h>

#include "E2eSupport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Constants.h"
#include "game/CreatedCard.h"
#include "game/Data.h"
#include "game/TutorialTolvos.h"
#include "game/frontend/CustomComboBox.h"
#include "game/frontend/LiquidComponent.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/CreateStep3.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/utils/DataBuffer.h"
#include "game/utils/DataStorage.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/DrawingString.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

using game::Data;
using game::DataStorage;

namespace {

// One player makes and publishes a riddle with the create section against the
// real tolvo-server; another player, with a data folder of their own, gets it.
class CreatePublishTest : public ::testing::Test {
protected:
    // The order counts: the storage root is overridden before DataStorage::init resolves the
    // folders, and the folders are saved after it, so TearDown restores the resolved ones. The
    // gateway address needs the running server's host and so comes after the start; player() makes
    // its Data later still. If the port check fails, googletest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        static servertest::TempDir gameRoot;
        platform::Storage::overrideRoot(gameRoot.path());
        DataStorage::init();
        savedPrivate = DataStorage::filePrivate;
        savedCache = DataStorage::fileCache;
        platform::setAnalyticsClient(std::make_shared<platform::RecordingAnalytics>());
        for (const auto& code : game::Constants::lanArray) game::TutorialTolvos::replace(code, {});
        server = std::make_unique<servertest::ServerProcess>(TOLVO_SERVER_BIN, serverDir.path().string());
        ASSERT_GT(server->port(), 0) << "banner: " << server->banner();
        Data::gatewayUrl =
            platform::AmfRemotingConnection::gatewayUrlForHost(server->host(), riddle::RemoteMethods::GATEWAY_PATH);
        root = std::make_shared<game::LiquidComponent>();
        host.stage().addChild(root);
    }
    // Sections leave the stage and their tweens are killed before Data::data is emptied, so
    // nothing on stage is left to animate against a missing model.
    void TearDown() override {
        host.stage().removeChildren();
        platform::Tweener::main().killAll();
        Data::data.reset();
        DataStorage::filePrivate = savedPrivate;
        DataStorage::fileCache = savedCache;
        Data::gatewayUrl = Data::DEFAULT_GATEWAY_URL;
        game::TutorialTolvos::restoreBuiltIn();
        platform::setAnalyticsClient(nullptr);
    }

    // A player of their own folder on the server, in English.
    std::shared_ptr<Data> player(const std::filesystem::path& folder) {
        // Both folders change before the Data is made, so the new player starts from their own
        // files. An earlier player's Data lives on as long as the test holds its pointer.
        DataStorage::filePrivate = folder / "data";
        DataStorage::fileCache = folder / "cache";
        auto d = std::make_shared<Data>(&host.stage());
        Data::data = d;
        // The gateway is held by its base type, hence the cast; a connection of another kind keeps
        // its own timeouts. The longer ones stop a slow machine from failing the test.
        if (auto* amf = dynamic_cast<platform::AmfRemotingConnection*>(d->gateway.get())) amf->setTimeouts(30000, 60000);
        return d;
    }
    // A round moves the host's clock by 10 and sleeps 2 ms of real time, so the default 6000
    // rounds cover 60000 on that clock and at least 12 seconds for the server. Returns whether
    // `done` held at the end, so a caller can assert on it.
    bool pump(const std::function<bool()>& done, int rounds = 6000) {
        return e2e::pumpUntil([&] { host.advance(10); }, done, rounds);
    }
    // Draws one pen stroke through the host's pointer. The points are in the card's own
    // coordinates and are turned into stage positions one by one, as the pointer needs them. `pts`
    // must hold at least one point; with exactly one the loop is skipped and the pen goes down and
    // up on the same spot, which makes a dot.
    void stroke(game::CreateStep2& step, const std::vector<platform::Point>& pts) {
        auto at = [&](const platform::Point& p) { return step.cardToDraw->localToGlobal(p); };
        auto p = at(pts.front());
        host.down(p.x, p.y);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            p = at(pts[i]);
            host.move(p.x, p.y);
            // A frame runs after each move, so the step meets the positions one at a time, not as
            // a single jump.
            host.runFrames(1);
        }
        host.up(p.x, p.y);
    }

    // Members are destroyed in reverse order: root and the server object go before the folders,
    // and the host goes last. Keep the server declared after serverDir, the folder it was started
    // on.
    platform::HeadlessHost host{1280, 800, 160.0};
    servertest::TempDir serverDir;
    servertest::TempDir folders;
    std::unique_ptr<servertest::ServerProcess> server;
    std::shared_ptr<platform::Sprite> root;
    std::filesystem::path savedPrivate, savedCache;
};

TEST_F(CreatePublishTest, PublishedThenPlayedByAnotherPlayer) {
    // Held to the end of the test, as its createdCards are what the replay is compared with.
    auto maker = player(folders.path() / "maker");
    maker->init(0);
    auto section = std::make_shared<game::CreateProcess>();
    section->setPosition(480, 300);
    root->addChild(section);
    ASSERT_TRUE(pump([&] { return section->currentStep() == game::CreateProcess::Step::One; }));
    host.advance(900);

    // Step 1: the second category, its first subcategory, the answer.
    auto& s1 = *section->step1;
    // Setting the index is followed by a CHANGE event sent by hand, which stands in for the
    // player's choice. The category comes first because the subcategory is one of its own.
    for (auto* combo : {s1.categoryCombo, s1.subcategoryCombo}) {
        combo->setSelectedIndex(combo == s1.categoryCombo ? 1 : 0);
        combo->dispatchEvent(game::CustomComboBox::CHANGE);
    }
    ASSERT_TRUE(host.tap(*s1.inputBox));
    host.type("Jaws");
    ASSERT_TRUE(host.tap(*s1.bDraw));
    ASSERT_TRUE(pump([&] { return section->step2->cardToDraw->visible(); }));

    // Step 2: two cards in two colours.
    auto& s2 = *section->step2;
    stroke(s2, {{-100, -100}, {-60, -90}, {-20, -60}, {30, 0}});
    // Changed between two strokes of the same card, so the colour check at the end has to tell
    // strokes apart within a card.
    maker->setCurrSwatch(6);
    stroke(s2, {{50, 50}});
    host.advance(400);
    ASSERT_TRUE(host.tap(*s2.bAdd));
    host.advance(800);
    ASSERT_TRUE(host.tap(*s2.bCard));
    ASSERT_TRUE(pump([&] { return s2.cardToDraw->visible(); }));
    stroke(s2, {{0, -150}, {0, -100}, {10, 120}});
    host.advance(400);
    ASSERT_TRUE(host.tap(*s2.bAdd));
    host.advance(800);
    ASSERT_TRUE(host.tap(*s2.bFinish));
    // Taken before publishing, as the reference for the text another player receives.
    const std::string drawing = game::CreatedCard::drawingOf(maker->createdCards);
    ASSERT_NE(drawing.find('X'), std::string::npos);

    // Step 3: publish.
    auto& s3 = *section->step3;
    // Being visible is not enough, since the step may still be sliding in; the tap waits until it
    // rests.
    ASSERT_TRUE(pump([&] { return s3.visible() && !platform::Tweener::main().isTweening(&s3); }));
    ASSERT_TRUE(host.tap(*s3.bAccept));
    // Waiting for either panel lets a refused publish fail at once on the next line, with the
    // panel's name, not after the whole wait has run out.
    ASSERT_TRUE(pump([&] { return s3.panelShown() == "Published" || s3.panelShown() == "Error"; }));
    ASSERT_EQ(s3.panelShown(), "Published");
    ASSERT_EQ(maker->createdTolvo().size(), 1u);
    const int id = maker->createdTolvo()[0];
    EXPECT_EQ(s3.tolvoId, id);
    EXPECT_FALSE(s3.tolvoShare.empty());
    // The maker's section is taken down before player() swaps Data::data, so it does not go on
    // running with the other player's model.
    root->removeChild(section.get());
    section.reset();

    // Another player, safe mode off, gets it with the riddles of its category.
    auto other = player(folders.path() / "other");
    // Set before init, which starts the filling of the buffers, so the choice holds from the first
    // request.
    other->setSafeMode(false);
    other->init(0);
    ASSERT_TRUE(pump([&] { return e2e::buffersFull(*other); }));
    // Stays null when no record matches, which the assertion after the loop turns into a clear
    // message. Buffer 1 is the second category's, the one chosen in step 1. The id is checked to
    // be a number first, as get<double> throws on text.
    nlohmann::json record;
    for (const auto& r : other->buffers()[1]->buffer())
        if (r.contains("id") && r["id"].is_number() && r["id"].get<double>() == id) record = r;
    ASSERT_FALSE(record.is_null()) << "riddle " << id << " not served";
    EXPECT_EQ(record["solution"], "Jaws");
    EXPECT_EQ(record["status"], "pending");
    const auto plain = riddle::PackedDrawing::unpack(record["drawing"].get<std::string>());
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, drawing);

    // Its replay draws the same strokes, card by card.
    auto player2 = std::make_shared<game::DrawTolvo>();
    player2->setPosition(480, 300);
    root->addChild(player2);
    player2->init(*plain);
    int completes = 0;
    player2->addListener(platform::Event::COMPLETE, platform::Callback::keyed(player2.get(), &completes, [&] { ++completes; }));
    ASSERT_TRUE(pump([&] { return completes > 0; }));
    // What the replay drew, stroke by stroke: the colour of its line, where its pen went down, the
    // points its line went through (the few pen moves a short stroke makes around its start draw nothing).
    using platform::Graphics;
    // A stroke is expected as one Shape in the card's "drawing" sprite, in drawing order, so child
    // k is held against stroke k of the maker's card. The count is asserted first, which keeps
    // getChildAt within range.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        auto* drawn = player2->card(i)->child<platform::Sprite>("drawing");
        ASSERT_NE(drawn, nullptr);
        const auto& made = maker->createdCards[static_cast<std::size_t>(i)]->strokes;
        ASSERT_EQ(drawn->numChildren(), static_cast<int>(made.size()));
        for (std::size_t k = 0; k < made.size(); ++k) {
            SCOPED_TRACE("stroke " + std::to_string(k));
            auto* shape = dynamic_cast<platform::Shape*>(drawn->getChildAt(static_cast<int>(k)));
            ASSERT_NE(shape, nullptr);
            // Empty until a line style is met, so a shape without one fails the colour check
            // instead of passing with a default.
            std::optional<std::uint32_t> colour;
            std::vector<riddle::StrokePoint> points;
            for (const auto& c : shape->graphics().commands()) {
                if (auto* style = std::get_if<Graphics::LineStyle>(&c)) colour = style->color;
                if (auto* move = std::get_if<Graphics::MoveTo>(&c); move && points.empty())
                    points.push_back({static_cast<int>(move->x), static_cast<int>(move->y)});
                if (auto* line = std::get_if<Graphics::LineTo>(&c))
                    points.push_back({static_cast<int>(line->x), static_cast<int>(line->y)});
            }
            EXPECT_EQ(colour, made[k].color);
            EXPECT_EQ(points, made[k].coords);
        }
    }
}

}  // namespace
