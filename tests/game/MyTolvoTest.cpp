/*
 * Plays the server by hand to the list screen: a test publishes ids, enters the section, answers
 * its calls one at a time, and lets virtual time run until the fades and slides are over before it
 * looks at the rows. The screen asks for one id per call and sends the next call as soon as the
 * last is answered, so the order of the answers drives the load. Calls are counted over a whole
 * test, so a second visit or a retry goes on from the index where the first stopped. Besides the
 * load, the cases cover the error and empty views, broken drawings, scrolling, the replay and
 * sharing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/Copies.h"
#include "game/frontend/Scrollbar.h"
#include "game/sections/MyTolvo.h"
#include "game/sections/ShareTolvo.h"
#include "game/sections/mytolvo/OneMyTolvo.h"
#include "game/sections/play/DrawTolvo.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"

using namespace testing_support;
using game::Data;
using game::MyTolvo;
using nlohmann::json;

namespace {

// A drawing in plain text form. Its replay holds a single piece, which the replay test counts.
constexpr const char* PLAIN = "0A1,1:20,20:40,10B255A-30,0:30,0";

// One riddle as the server sends it, with number and text values mixed on purpose (served is a
// number, solved is text), since both must reach the row. The share code follows the id, so record
// 1 carries S1, which the share address must end with.
json record(int id, const std::string& solution, const std::string& drawing = PLAIN) {
    return {{"id", id},         {"language", "es"}, {"category", 2},   {"subcategory", 20},
            {"solution", solution}, {"served", 12345}, {"solved", "7"}, {"passed", 1},
            {"reported", 0},    {"share", "S" + std::to_string(id)}, {"drawing", drawing}};
}
json ok(const json& rec) { return FakeConnection::ok(json::array({rec})); }
// An answer that arrives but carries an error code. The load skips that id and goes on, unlike a
// failed connection, which ends it.
json refused() { return {{"errorcode", 1}, {"data", json::array()}}; }

class MyTolvoTest : public ShellFixture {
protected:
    MyTolvo& screen() { return *main->myTolvo; }
    // Positions in the connection's full call list, not the calls themselves: use them to index
    // conn->calls().
    std::vector<std::size_t> calls() const { return conn->callsTo(riddle::RemoteMethods::GET_MY_TOLVOS); }
    void SetUp() override {
        ShellFixture::SetUp();
        enterGame();
    }
    // The ids are published before the section is entered, because the load begins on entry: the
    // first call is already there when this returns.
    void enter(const std::vector<int>& ids) {
        for (int id : ids) Data::data->addCreatedTolvo(id);
        go("myTolvo");
    }
    // The i-th answer, by its call's position among the screen's calls.
    void answer(std::size_t i, const json& result) { ASSERT_TRUE(conn->respond(calls().at(i), result)); }
    // Looks among the screen's own children first, then inside the list holder, and gives null
    // when neither has the name.
    platform::DisplayObject* part(const std::string& name) {
        if (auto* o = screen().getChildByName(name)) return o;
        auto* holder = screen().child<platform::Sprite>("myTolvoListHolder");
        return holder ? holder->getChildByName(name) : nullptr;
    }
    // Rows in the order the list clip holds them, so index 0 is the top row. Children of the clip
    // that are not rows are passed over.
    std::vector<game::OneMyTolvo*> rows() {
        std::vector<game::OneMyTolvo*> out;
        auto* holder = screen().child<platform::Sprite>("myTolvoListHolder");
        auto* list = holder->child<platform::Sprite>("myTolvoListClip");
        for (auto& c : list->children())
            if (auto* r = dynamic_cast<game::OneMyTolvo*>(c.get())) out.push_back(r);
        return out;
    }
    static std::string text(const platform::Container& c, const std::string& name) {
        auto* f = c.child<platform::TextField>(name);
        return f ? f->text() : "<none>";
    }
    // Asks for nearly full alpha, so a view still fading in does not count as shown yet.
    bool shows(const std::string& name) {
        auto* o = part(name);
        return o && o->visible() && o->alpha() > 0.99;
    }
};

TEST_F(MyTolvoTest, RowsForTheRiddlesThatLoaded) {
    enter({11, 12, 13});
    ASSERT_EQ(calls().size(), 1u) << "one call at a time";
    // The call has one argument, which is itself a list of ids, hence the doubled array.
    EXPECT_EQ(conn->calls()[calls()[0]].args, json::array({json::array({11})}));
    EXPECT_TRUE(shows("preloader"));
    answer(0, ok(record(11, "Island")));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(conn->calls()[calls()[1]].args, json::array({json::array({12})}));
    answer(1, refused());
    json third = ok(record(13, "Volcano"));
    third["errorcode"] = "0";  // a text zero is a success too
    answer(2, third);
    EXPECT_EQ(calls().size(), 3u);
    // The list replaces the preloader with a fade, so the rows are looked at after it.
    advance(1600);
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->y(), 0);
    // The refused id leaves no gap: riddle 13 moves up into the second slot, one row height below
    // the first.
    EXPECT_EQ(r[1]->y(), 60);
    // A row's id is its place among the riddles that loaded, not the riddle's own id: 13 sits at
    // 1.
    EXPECT_EQ(r[1]->id, 1);
    EXPECT_EQ(text(*r[0], "tolvoName"), "Island");
    EXPECT_EQ(text(*r[1], "tolvoName"), "Volcano");
    EXPECT_EQ(text(*r[0], "servedBox"), "12345") << "no grouping";
    EXPECT_EQ(text(*r[0], "solvedBox"), "7");
    EXPECT_TRUE(part("myTolvoListHolder")->visible());
    EXPECT_FALSE(part("preloader")->visible());
    EXPECT_FALSE(main->myTolvo->sBar->visible()) << "two rows fit";

    auto node = screen().myTolvoList[1]->child("tolvo");
    EXPECT_STREQ(node.attribute("lan").as_string(), "es");
    EXPECT_STREQ(node.attribute("id").as_string(), "13");
    std::vector<std::string> children;
    for (auto c : node.children()) children.push_back(c.name());
    // Compared as a whole list, so the order of the children counts too. The language and the id
    // are attributes and therefore not in it.
    EXPECT_EQ(children, (std::vector<std::string>{"category", "subcategory", "solution", "served", "solved", "passed",
                                                  "reported", "share", "drawing"}));
}

TEST_F(MyTolvoTest, AFaultStopsTheLoadAndRetryStartsOver) {
    enter({11, 12, 13});
    answer(0, ok(record(11, "Island")));
    ASSERT_TRUE(conn->fail(calls().at(1), {{"code", "NetConnection.Call.Failed"}}));
    EXPECT_EQ(calls().size(), 2u) << "the third id is never asked for";
    advance(1100);
    EXPECT_TRUE(shows("errorMyTolvo"));
    EXPECT_EQ(text(*screen().child<platform::Sprite>("errorMyTolvo"), "box"), game::Copies::getCopy("errorMessages", 4));
    EXPECT_FALSE(part("myTolvoListHolder")->visible());
    EXPECT_EQ(part("preloader")->alpha(), 0);

    ASSERT_TRUE(host->tap(*screen().child<platform::Sprite>("errorMyTolvo")->getChildByName("bRetry")));
    // Calls 0 and 1 belong to the failed load, so the retry's first call is number 2.
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(conn->calls()[calls()[2]].args, json::array({json::array({11})})) << "from the first again";
    EXPECT_FALSE(part("errorMyTolvo")->visible());
    answer(2, ok(record(11, "Island")));
    answer(3, ok(record(12, "Jaws")));
    answer(4, ok(record(13, "Volcano")));
    advance(1600);
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(MyTolvoTest, NothingLoadedEndsInTheEmptyPanelOrTheErrorView) {
    struct Case {
        bool fault;
        const char* view;
    };
    for (Case c : {Case{false, "noMyTolvo"}, Case{true, "errorMyTolvo"}}) {
        enter({21, 22});
        // Calls of the case before stay in the list, so this starts at the newest one. With two
        // refusals, i goes from 0 to 1 and stops when the answer brings no further call; the fault
        // case then starts at 2 and ends after one failure.
        for (std::size_t i = calls().size() - 1; i < calls().size();) {
            auto idx = calls().at(i);
            if (c.fault) {
                conn->fail(idx, json::object());
                break;
            }
            conn->respond(idx, refused());
            if (calls().size() == i + 1) break;
            ++i;
        }
        advance(1100);
        EXPECT_TRUE(shows(c.view)) << c.view;
        EXPECT_TRUE(rows().empty());
        // Leaving first makes the next case a new visit, which starts a load of its own.
        go("stats");
        Data::data->reset();
    }
}

TEST_F(MyTolvoTest, NoIdsSendNoCallAndCreateOpensTheCreateSection) {
    enter({});
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(shows("noMyTolvo"));
    EXPECT_EQ(text(*screen().child<platform::Sprite>("noMyTolvo"), "labelBox"), game::Copies::getCopy("myTolvoNone"));
    auto* create = screen().child<platform::Sprite>("noMyTolvo")->getChildByName("bCreate");
    ASSERT_TRUE(host->tap(*create));
    // The second tap comes while the section is already leaving. Its result does not matter; the
    // single section event below shows that it opened nothing more.
    host->tap(*create);
    advance(1700);
    EXPECT_EQ(main->currSection, "createProcess");
    EXPECT_EQ(eventCount("section/createProcess"), 1);
}

TEST_F(MyTolvoTest, PackedPlainAndBrokenDrawings) {
    const std::string packed = riddle::PackedDrawing::pack(PLAIN);
    ASSERT_TRUE(riddle::PackedDrawing::isPacked(packed));
    struct Case {
        std::string drawing;
        bool kept;
    };
    // The last case cuts the five characters of the prefix off a good packed text and keeps ten of
    // the rest, so it looks packed but its data ends too early.
    for (const Case& c : {Case{packed, true}, Case{PLAIN, true}, Case{"ZLIB:not base64 at all!", false},
                          Case{"ZLIB:" + std::string(packed.substr(5, 10)), false}}) {
        auto doc = MyTolvo::ownTolvo(record(5, "x", c.drawing));
        ASSERT_EQ(doc != nullptr, c.kept) << c.drawing;
        if (doc) {
            EXPECT_STREQ(doc->child("tolvo").child("drawing").text().as_string(), PLAIN);
        }
    }
    json noDrawing = record(5, "x");
    noDrawing.erase("drawing");
    EXPECT_EQ(MyTolvo::ownTolvo(noDrawing), nullptr);
    EXPECT_EQ(MyTolvo::ownTolvo(json::array()), nullptr);

    // Inside the screen a broken drawing costs its own row and nothing else: the load still asks
    // for the third riddle.
    enter({1, 2, 3});
    answer(0, ok(record(1, "packed", packed)));
    answer(1, ok(record(2, "broken", "ZLIB:@@@")));
    answer(2, ok(record(3, "plain")));
    advance(1600);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(text(*rows()[1], "tolvoName"), "plain");
}

TEST_F(MyTolvoTest, LateAnswersOfAnEarlierVisitAreDropped) {
    enter({1, 2});
    auto first = calls().at(0);
    go("mainMenu");
    go("myTolvo");
    ASSERT_EQ(calls().size(), 2u);
    // The first visit's call is answered after the second visit has sent its own. Had this answer
    // been taken, the screen would have gone on to ask for riddle 2.
    conn->respond(first, ok(record(1, "old")));
    EXPECT_EQ(calls().size(), 2u) << "no second chain";
    conn->deliverLate(first, ok(record(1, "older")));
    EXPECT_EQ(calls().size(), 2u);
    answer(1, ok(record(1, "new")));
    ASSERT_EQ(calls().size(), 3u);
    // A second slide-in hook while loading (the second riddle is asked for) starts no second chain.
    screen().afterTweeningIn();
    EXPECT_EQ(calls().size(), 3u);
    answer(2, ok(record(2, "two")));
    advance(1600);
    EXPECT_EQ(calls().size(), 3u);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(text(*rows()[0], "tolvoName"), "new");
    EXPECT_EQ(text(*rows()[1], "tolvoName"), "two");
    EXPECT_EQ(screen().myTolvoList.size(), 2u) << "each riddle once";
}

TEST_F(MyTolvoTest, ManyRowsScroll) {
    std::vector<int> ids;
    for (int i = 1; i <= 12; ++i) ids.push_back(i);
    enter(ids);
    for (std::size_t i = 0; i < ids.size(); ++i) answer(i, ok(record(ids[i], "r" + std::to_string(i))));
    advance(1600);
    EXPECT_EQ(rows().size(), 12u);
    // Rows stand 60 apart, so twelve take about 720, more than the window of 472 checked below.
    EXPECT_TRUE(screen().sBar->visible());
    // Turned upright and back, the scroller keeps to the window onto the list.
    auto* mask = part("maskScroll");
    host->resize(800, 1280);
    advance(100);
    EXPECT_DOUBLE_EQ(screen().sBar->track()->height(), mask->height());
    host->resize(1280, 800);
    advance(100);
    EXPECT_DOUBLE_EQ(screen().sBar->track()->height(), mask->height());
    EXPECT_DOUBLE_EQ(mask->height(), 472);
    EXPECT_TRUE(screen().sBar->visible());
    // A tap on a row of a list that scrolls still opens its replay.
    ASSERT_TRUE(host->tap(*rows()[2]->getChildByName("bView")));
    EXPECT_EQ(text(screen(), "myTolvoName"), "r2");
}

TEST_F(MyTolvoTest, ReplayBackAndShare) {
    enter({1, 2});
    answer(0, ok(record(1, "Island")));
    answer(1, ok(record(2, "Volcano")));
    advance(1600);
    ASSERT_TRUE(host->tap(*rows()[1]->getChildByName("bView")));
    EXPECT_EQ(text(screen(), "myTolvoName"), "Volcano");
    EXPECT_TRUE(screen().drawTolvo->visible());
    // The name and the player are there at once, while the list needs this time to fade out.
    advance(600);
    EXPECT_FALSE(part("myTolvoListHolder")->visible());
    EXPECT_TRUE(shows("bShare"));
    EXPECT_TRUE(shows("bBack"));

    // Back, and a row tapped as soon as input returns: the new replay outlives the old clean-up.
    ASSERT_TRUE(host->tap(*part("bBack")));
    EXPECT_EQ(text(screen(), "myTolvoName"), "");
    // Long enough for the buttons to go and taps to work again, but short of the clean-up that
    // Back has put off.
    advance(540);
    EXPECT_FALSE(part("bBack")->visible());
    ASSERT_TRUE(host->tap(*rows()[0]->getChildByName("bView")));
    advance(1500);
    EXPECT_EQ(screen().drawTolvo->pieceCount(), 1u) << "the pending clean-up did not empty the new replay";
    EXPECT_NE(screen().drawTolvo->card(0), nullptr);

    ASSERT_TRUE(host->tap(*part("bShare")));
    // The upper row is record 1, so its code is S1 although the riddle replayed first was the
    // second.
    EXPECT_EQ(Data::data->tolvoBeingShared, "S1");
    advance(1700);
    EXPECT_EQ(main->currSection, "shareTolvo");
    EXPECT_EQ(main->shareTolvo->url, "http://127.0.0.1:8642/share/S1");
    ASSERT_TRUE(host->tap(*main->shareTolvo->getChildByName("bClose")));
    advance(1700);
    EXPECT_EQ(main->currSection, "myTolvo");
    EXPECT_FALSE(part("bBack")->visible()) << "the list view, not the replay";
    // Two calls from the first visit and the first call of the new load, which is still waiting
    // for its answer.
    EXPECT_EQ(calls().size(), 3u) << "the list loads again";
}

}  // namespace
