/*
 * Tests the last create step, which shows the finished cards, asks for consent and publishes the
 * riddle over the scripted connection. Accepting shows the saving panel, a pause of 2 seconds
 * follows, and then one call goes out whose answer picks the panel shown and, on success, adds an
 * id to createdTolvo. The model must be filled before init(), because the review takes its cards
 * there, while answer and language are read when the document is written. The later cases
 * interrupt this path by leaving or by starting a new review.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CreateFixture.h"
#include "game/Data.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/sections/create/CreateStep3.h"
#include "riddle/PublishDocument.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"

namespace {

using game::CreateStep3;
using riddle::PublishDocument;
using nlohmann::json;
using riddle::RemoteMethods;
using testing_support::FakeConnection;

// Builds a card with just a number and strokes, the parts these cases need, and leaves its other
// members as constructed.
std::shared_ptr<game::CreatedCard> card(int number, std::vector<riddle::StrokeRecord> strokes) {
    auto c = std::make_shared<game::CreatedCard>();
    c->number = number;
    c->strokes = std::move(strokes);
    return c;
}

class CreateStep3Test : public testing_support::CreateFixture {
protected:
    // The base set-up has to run first, since SetUpModel() writes into the model it provides.
    void SetUp() override {
        CreateFixture::SetUp();
        SetUpModel();
    }
    // Kept apart from SetUp() so that a case which makes a new model can fill it again. The
    // category and subcategory are positions in the model's arrays, not the ids that are sent.
    void SetUpModel() {
        data->newCategory = 0;
        data->newSubcategory = 1;
        data->setNewSolution("Eiffel");
        data->createdCards = {card(1, {{0, {{-12, 40}, {-11, 40}}}, {102, {{3, 5}, {4, 5}}}}),
                              card(3, {{16777215, {{0, 0}, {1, 0}}}})};
    }
    std::shared_ptr<CreateStep3> review() {
        auto s = put(std::make_shared<CreateStep3>());
        s->init();
        return s;
    }
    // Gives positions in conn->calls(), which is also what respond, fail and deliverLate take.
    std::vector<std::size_t> publishes() const { return conn->callsTo(RemoteMethods::PUT_TOLVO); }
    // Accept, then the 2 s pause.
    void accept(CreateStep3& s) {
        ASSERT_TRUE(host.tap(*s.bAccept));
        // 100 ms more than the pause, so the call has gone out when this returns.
        advance(2100);
    }
};

TEST_F(CreateStep3Test, ThePublishDocument) {
    PublishDocument doc{1, 5, " \tFish & <Chips>\r\n", "en", "ZLIB:eNo="};
    EXPECT_EQ(doc.text(),
              "<tolvo>\n"
              "  <category>1</category>\n"
              "  <subcategory>5</subcategory>\n"
              "  <solution>Fish &amp; &lt;Chips&gt;</solution>\n"
              "  <language>en</language>\n"
              "  <drawing>ZLIB:eNo=</drawing>\n"
              "</tolvo>");
    // Control characters and bytes that are not valid UTF-8 are dropped wherever they stand, the
    // tab in the middle included, and nothing takes their place.
    EXPECT_EQ(PublishDocument::cleanAnswer("Ca\x01t\xff\xfe\tnap\n"), "Catnap");
    EXPECT_TRUE(PublishDocument::blank(" \t\r\n"));

    // What the step sends: the model's choices in the language of the moment and the review's cards.
    auto s = review();
    // Language and answer are changed after init() and still appear in the text, so publishText()
    // reads both from the model at the moment of the call.
    data->lan = 1;
    data->setNewSolution("  Torre\x02 Eiffel ");
    const std::string text = s->publishText();
    const auto cat = data->categoryArray()[0].id, sub = data->subcategoryArray()[0][1].id;
    const std::string head = "<tolvo>\n  <category>" + std::to_string(cat) + "</category>\n  <subcategory>" +
                             std::to_string(sub) + "</subcategory>\n  <solution>Torre Eiffel</solution>\n" +
                             "  <language>es</language>\n  <drawing>";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const auto end = text.find("</drawing>");
    const auto packed = text.substr(head.size(), end - head.size());
    // The drawing is unpacked before it is compared, so the check does not hang on the exact
    // packed bytes. In the string a colour comes before A, points are joined by a colon, B parts
    // strokes and X parts cards. The card numbers 1 and 3 are not in it.
    EXPECT_EQ(riddle::PackedDrawing::unpack(packed), "0A-12,40:-11,40B102A3,5:4,5X16777215A0,0:1,0");
}

TEST_F(CreateStep3Test, TheReviewRow) {
    auto s = review();
    EXPECT_EQ(s->cards->numChildren(), 2);
    // Cards stand 210 apart and the row moves left by half of that for each further card: x is 7 -
    // 105 * (n - 1), which gives 7 for one card, -98 for two and -308 for four.
    EXPECT_DOUBLE_EQ(s->cards->x(), -98);
    EXPECT_DOUBLE_EQ(s->cards->getChildAt(1)->x(), 210);
    EXPECT_DOUBLE_EQ(s->cards->getChildAt(1)->scaleX(), 0.7);
    for (int n : {1, 4}) {
        data->createdCards.resize(static_cast<std::size_t>(n), card(9, {{0, {{0, 0}, {1, 0}}}}));
        for (auto& c : data->createdCards)
            if (!c) c = card(9, {{0, {{0, 0}, {1, 0}}}});
        s->init();
        EXPECT_DOUBLE_EQ(s->cards->x(), n == 1 ? 7 : -308);
        EXPECT_DOUBLE_EQ(s->cards->getChildAt(n - 1)->x(), 210.0 * (n - 1));
    }
    data->setNewSolution(std::string(200, 'W'));
    s->init();
    // The title box grows no wider than 882, even for 200 wide letters.
    EXPECT_DOUBLE_EQ(s->titleBoxBg->width(), 882);
    EXPECT_EQ(s->panelShown(), "Confirm");
}

TEST_F(CreateStep3Test, PublishOutcomes) {
    struct Case {
        const char* what;
        bool fault;
        json answer;
        std::string panel;
        std::vector<int> created;
    };
    // Success takes errorcode 0, a share code and an id that is a whole number above 0 within 32
    // bits. 12.0 passes as 12, while the text "12" does not. 4294967308 is 2^32 + 12, so cutting
    // it to 32 bits would wrongly give a believable 12. Whatever fails shows Error and records no
    // riddle.
    const std::vector<Case> cases = {
        {"success", false, FakeConnection::ok({{"id", 12}, {"share", "K7Q2"}}), "Published", {12}},
        {"a whole number sent as a real", false, FakeConnection::ok({{"id", 12.0}, {"share", "K7Q2"}}), "Published", {12}},
        {"errorcode 1", false, {{"errorcode", 1}, {"data", {{"id", 12}, {"share", "K7Q2"}}}}, "Error", {}},
        {"no data", false, {{"errorcode", 0}}, "Error", {}},
        {"id 0", false, FakeConnection::ok({{"id", 0}, {"share", "K7Q2"}}), "Error", {}},
        {"id as text", false, FakeConnection::ok({{"id", "12"}, {"share", "K7Q2"}}), "Error", {}},
        {"id past 32 bits", false, FakeConnection::ok({{"id", 4294967308LL}, {"share", "K7Q2"}}), "Error", {}},
        {"no share code", false, FakeConnection::ok({{"id", 12}}), "Error", {}},
        {"a fault", true, {{"code", "Server.Error"}, {"description", "down"}}, "Error", {}},
        {"the call's time-out", true, {{"level", "error"}, {"code", "NetConnection.Call.Failed"}, {"description", "timed out"}},
         "Error", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets empty storage and a new model, so an id recorded by the case before
        // cannot show up in createdTolvo.
        testing_support::freshStorage();
        makeData();
        data->init(0);
        SetUpModel();
        auto s = review();
        ASSERT_TRUE(host.tap(*s->bAccept));
        EXPECT_EQ(s->panelShown(), "Saving");
        // 1900 ms is just short of the pause and the next 200 carry it past, which pins the call
        // to about 2 seconds after the tap.
        advance(1900);
        EXPECT_TRUE(publishes().empty()) << "the saving pause";
        advance(200);
        ASSERT_EQ(publishes().size(), 1u);
        const auto i = publishes()[0];
        EXPECT_EQ(conn->calls()[i].args, json::array({s->publishText()}));
        if (c.fault)
            conn->fail(i, c.answer);
        else
            conn->respond(i, c.answer);
        EXPECT_EQ(s->panelShown(), c.panel);
        EXPECT_EQ(data->createdTolvo(), c.created);
        root->removeChild(s.get());
        // A new connection starts with no calls, so publishes() counts from zero in the next case.
        conn = std::make_shared<FakeConnection>();
    }
}

TEST_F(CreateStep3Test, RetryPublishesTheSameCardsAndShareTakesTheCode) {
    auto s = review();
    accept(*s);
    const auto sent = conn->calls()[publishes()[0]].args;
    conn->respond(publishes()[0], {{"errorcode", 1}});
    ASSERT_EQ(s->panelShown(), "Error");
    // The drawing step's pile changing later does not change the review.
    data->createdCards.clear();
    ASSERT_TRUE(host.tap(*s->bRetry));
    advance(2100);
    ASSERT_EQ(publishes().size(), 2u);
    EXPECT_EQ(conn->calls()[publishes()[1]].args, sent);
    conn->respond(publishes()[1], FakeConnection::ok({{"id", 77}, {"share", "ZZ9"}}));
    EXPECT_EQ(data->createdTolvo(), std::vector<int>{77});
    ASSERT_TRUE(host.tap(*s->bShare));
    // Sharing uses the code from the answer, not the id 77, and it has to be in the model when the
    // share screen is asked for.
    EXPECT_EQ(data->tolvoBeingShared, "ZZ9");
    EXPECT_EQ(app.calls, std::vector<std::string>{"put:shareTolvo"});
}

TEST_F(CreateStep3Test, LeavingDuringThePauseSendsNothing) {
    auto s = review();
    ASSERT_TRUE(host.tap(*s->bAccept));
    advance(1000);
    // Leaving cancels the pause and puts the panel back to Confirm, so the step can be accepted
    // again later and then sends exactly one call.
    root->removeChild(s.get());
    advance(3000);
    EXPECT_TRUE(publishes().empty());
    EXPECT_EQ(s->panelShown(), "Confirm");
    root->addChild(s);
    accept(*s);
    EXPECT_EQ(publishes().size(), 1u);
}

TEST_F(CreateStep3Test, LeavingDuringTheCallNeverPublishesTwice) {
    auto s = review();
    accept(*s);
    root->removeChild(s.get());
    root->addChild(s);
    // Once the call is out, leaving does not call it back, so the step returns to the saving
    // panel. Confirm would invite a second publish of the same riddle.
    EXPECT_EQ(s->panelShown(), "Saving");
    host.tap(*s->panels);
    // Called directly, past the buttons, to show that the guard sits in the publishing itself and
    // not just in which panel is up.
    s->clicPublish();
    advance(2100);
    EXPECT_EQ(publishes().size(), 1u);
    // The answer, once it comes, shows and records the riddle.
    conn->respond(publishes()[0], FakeConnection::ok({{"id", 5}, {"share", "S5"}}));
    EXPECT_EQ(s->panelShown(), "Published");
    EXPECT_EQ(data->createdTolvo(), std::vector<int>{5});
}

TEST_F(CreateStep3Test, ALateAnswerRecordsTheRiddleButLeavesTheNewReview) {
    auto s = review();
    accept(*s);
    const auto first = publishes()[0];
    // A new review meanwhile (a new riddle made and brought to this step).
    s->init();
    EXPECT_EQ(s->panelShown(), "Confirm");
    conn->respond(first, FakeConnection::ok({{"id", 31}, {"share", "L31"}}));
    EXPECT_EQ(s->panelShown(), "Confirm");
    EXPECT_EQ(data->createdTolvo(), std::vector<int>{31});
    // A doubled or late answer of a failed call changes nothing either.
    conn->deliverLate(first, {{"errorcode", 1}});
    EXPECT_EQ(s->panelShown(), "Confirm");
}

}  // namespace
