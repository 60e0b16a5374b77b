/*
 * Runs the gateway's remote methods against a real store in a temporary folder and checks the
 * replies, the stored riddles and their counters. Most tests go through call(), which hands JSON
 * straight to Gateway::invoke(), while those about bytes on the wire encode an AMF packet with
 * request() and pass it to Gateway::handle(). A new store starts with sample riddles, so tests
 * compare with counts taken beforehand or look for their own ids. Tests that reopen the store drop
 * the gateway first, then the store, and then call open() on the same folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/net/amf/AmfPacket.h"
#include "riddle/DrawingString.h"
#include "riddle/PackedDrawing.h"
#include "server/Catalogue.h"
#include "server/GameStore.h"
#include "server/Gateway.h"
#include "server/PublishDocument.h"
#include "server/SampleRiddles.h"
#include "ServerTestUtil.h"

using namespace server;
using nlohmann::json;
using servertest::publishDocument;

namespace {

std::string pack(const std::string& plain) { return riddle::PackedDrawing::pack(plain); }

const char* kDrawing = "0A-12,40:-11,40B102A3,5:4,5:9,8:14,13X16777215A0,0:1,0:4,4";

// Gives each test its own folder, store and gateway. Three kinds of outcome matter in the helpers:
// a result with errorcode 0, a refusal with another errorcode, and a fault, for which the
// outcome's ok is false.
class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    // The store in the test's folder and a gateway on it.
    void open() {
        // The path is the same on each call, so a second open() finds the data of the first. Reset
        // the gateway and the store before that, or the new store is opened while the old one
        // still is. A failed ASSERT here only leaves open(), which is why tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        std::string error;
        store = GameStore::open((dir.path() / "tolvo.sqlite").string(), error);
        ASSERT_TRUE(store) << error;
        gateway = std::make_unique<Gateway>(*store);
    }

    // Fails the test on a fault but lets a refusal through, so callers still have to look at
    // errorcode.
    json call(const std::string& method, const json& args) {
        auto o = gateway->invoke(method, args);
        EXPECT_TRUE(o.ok) << method << ": " << o.value.dump();
        return o.value;
    }
    // Main/get_tolvos takes exactly seven arguments. The ids in solved and reported are left out
    // of the batch, and safe is "y" or "n"; another letter is a fault.
    json tolvos(const std::string& lan, int category, const std::string& safe, json solved = json::array(),
                json reported = json::array()) {
        return call("Main/get_tolvos", json::array({lan, category, safe, 0, solved, reported, json::array()}));
    }
    std::int64_t publish(const std::string& doc) {
        auto r = call("Main/put_tolvo", json::array({doc}));
        EXPECT_EQ(r["errorcode"], 0) << r.dump();
        // Falls back to 0 when the reply has no id, which the caller can tell from a stored riddle
        // by checking for an id above 0.
        return r["data"].value("id", std::int64_t{0});
    }
    // Reply packet of raw request bytes.
    platform::amf::AmfPacket handle(const std::vector<std::uint8_t>& bytes, int expectStatus = 200) {
        auto reply = gateway->handle(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        EXPECT_EQ(reply.status, expectStatus);
        // Only a 200 reply is decoded as a packet; for another status the caller gets an empty
        // one. Faults to single calls also arrive with status 200, so their tests leave
        // expectStatus alone.
        if (reply.status != 200) return {};
        return platform::amf::decodePacket({reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size()});
    }
    static std::vector<std::uint8_t> request(std::initializer_list<std::pair<std::string, json>> calls) {
        platform::amf::AmfPacket p;
        int n = 1;
        // Calls are numbered from 1 in the order given. The second one carries "/2", and its
        // answer comes back to "/2/onResult" or "/2/onStatus".
        for (const auto& [method, args] : calls) p.messages.push_back({method, std::string("/").append(std::to_string(n++)), args});
        return platform::amf::encodeRequest(p);
    }

    // Members are destroyed in reverse order, so the gateway goes before the store it refers to,
    // and the store before the folder that holds its database. Keep this order when adding
    // members.
    servertest::TempDir dir;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<Gateway> gateway;
};

// The points and colours of a drawing, read as the game reads it.
struct DrawingParts {
    std::vector<std::pair<int, int>> points;
    // A set, so its size is the number of different colours, however many strokes share one. In
    // kDrawing the strokes have the colours 0, 102 and 16777215, spread over two cards.
    std::set<std::uint32_t> colours;
    std::size_t cards = 0;
};
DrawingParts partsOf(const std::string& plain) {
    DrawingParts out;
    for (auto card : riddle::DrawingString::splitCards(plain)) {
        ++out.cards;
        for (const auto& stroke : riddle::DrawingString::readCard(card).strokes) {
            out.colours.insert(stroke.color);
            for (const auto& p : stroke.points) out.points.emplace_back(p.x, p.y);
        }
    }
    return out;
}

}  // namespace

TEST_F(GatewayTest, NewDatabaseHoldsSampleRiddlesForEveryLanguageAndCategory) {
    auto init = call("Main/init", json::array());
    EXPECT_EQ(init["errorcode"], 0);
    for (auto lan : kLanguages) {
        EXPECT_GT(init["data"].value(std::string(lan), 0), 0) << lan;
        for (int category = 1; category <= 3; ++category) {
            SCOPED_TRACE(std::string(lan) + " " + std::to_string(category));
            // Asks with safe mode off, so that pending samples are checked as well as accepted
            // ones.
            auto r = tolvos(std::string(lan), category, "n");
            ASSERT_EQ(r["errorcode"], 0);
            // Enough that a player does not meet the same few again and again.
            ASSERT_GE(r["data"].size(), 12u);
            std::set<std::string> solutions;
            std::set<std::size_t> cardCounts;  // of the riddles safe mode serves too
            for (const auto& rec : r["data"]) {
                std::set<std::string> keys;
                for (auto it = rec.begin(); it != rec.end(); ++it) keys.insert(it.key());
                // The sets must be equal, so an extra field fails as surely as a missing one.
                // Records served to players carry neither the language nor the counters that
                // Main/get_my_tolvos returns.
                EXPECT_EQ(keys, (std::set<std::string>{"id", "category", "subcategory", "solution", "share", "status", "drawing"}));
                EXPECT_TRUE(rec["id"].is_number_integer());
                EXPECT_EQ(rec["category"], category);
                EXPECT_TRUE(isSubcategoryOf(category, rec["subcategory"].get<int>())) << rec["subcategory"];
                EXPECT_FALSE(rec["solution"].get<std::string>().empty());
                // insert() reports false for a value already in the set, so a repeated answer
                // within one language and category fails here.
                EXPECT_TRUE(solutions.insert(rec["solution"].get<std::string>()).second) << rec["solution"];
                EXPECT_EQ(rec["share"].get<std::string>().size(), 6u);
                EXPECT_TRUE(rec["status"] == "accepted" || rec["status"] == "pending");
                auto drawing = rec["drawing"].get<std::string>();
                EXPECT_TRUE(riddle::DrawingString::isValid(drawing)) << drawing;
                const auto parts = partsOf(drawing);
                EXPECT_TRUE(parts.cards >= 1 && parts.cards <= 4) << rec["solution"];
                // Pending riddles are kept out of this set, because the check after the loop is
                // about what a player in safe mode can meet.
                if (rec["status"] == "accepted") cardCounts.insert(parts.cards);
                EXPECT_GE(parts.colours.size(), 2u) << rec["solution"];
                for (auto [x, y] : parts.points) {
                    EXPECT_TRUE(x >= SampleRiddles::kMinX && x <= SampleRiddles::kMaxX && y >= SampleRiddles::kMinY &&
                                y <= SampleRiddles::kMaxY)
                        << x << "," << y;
                }
            }
            // A new player meets every way a riddle can be laid out.
            EXPECT_EQ(cardCounts, (std::set<std::size_t>{1, 2, 3, 4}));
        }
    }
}

TEST_F(GatewayTest, SafeModeAndExcludedIdsAreHonoured) {
    auto all = tolvos("fr", 2, "n")["data"];
    auto safe = tolvos("fr", 2, "y")["data"];
    // A strict comparison: the samples must include pending riddles, or the loop below could not
    // tell safe mode from the normal one.
    ASSERT_GT(all.size(), safe.size());
    for (const auto& r : safe) EXPECT_EQ(r["status"], "accepted");

    json solved = json::array({all[0]["id"]});
    json reported = json::array({all[1]["id"]});
    auto rest = tolvos("fr", 2, "n", solved, reported)["data"];
    // The exact difference holds only while the whole category fits in one batch; if batches were
    // a selection, other riddles could fill the two free places.
    EXPECT_EQ(rest.size(), all.size() - 2);
    for (const auto& r : rest) {
        EXPECT_NE(r["id"], all[0]["id"]);
        EXPECT_NE(r["id"], all[1]["id"]);
    }
    // Another language or category shares nothing.
    auto german = tolvos("de", 2, "n")["data"];
    for (const auto& r : german)
        for (const auto& a : all) EXPECT_NE(r["id"], a["id"]);
}

// Six riddles of about 760 KB would make every batch of their category 4.5 MB,
// past the game's reply cap: a batch keeps within its budget, with fewer of them.
TEST_F(GatewayTest, BigRiddlesMakeSmallerBatchesWithinTheBudget) {
    // Counted before the big riddles are added, as the number of small ones that has to come back
    // in each round below.
    const auto small = tolvos("en", 1, "n")["data"].size();
    std::set<std::int64_t> big;
    for (unsigned i = 0; i < 6; ++i) {
        PublishDocument d;
        d.category = 1;
        d.subcategory = 9;
        d.solution = "Big " + std::to_string(i);
        d.language = "en";
        // 760u << 10 is 778,240 bytes, so six drawings come to 4,669,440. They go straight into
        // the store, without a publish document and the limits that come with it.
        d.drawing = servertest::bigDrawing(760u << 10, i);
        auto published = store->publish(d);
        ASSERT_TRUE(published);
        big.insert(published->id);
    }
    // Encoded once and sent again in each round. The rounds call the gateway directly because the
    // test needs the size of the encoded reply, which the handle() helper does not return.
    const auto ask = request({{"Main/get_tolvos", json::array({"en", 1, "n", 0, json::array(), json::array(), json::array()})}});
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const auto reply = gateway->handle(std::string_view(reinterpret_cast<const char*>(ask.data()), ask.size()));
        // Measures the whole encoded body, so the packet's own overhead counts towards the budget
        // too.
        EXPECT_LE(reply.body.size(), Gateway::kBatchBytes);
        const auto packet = platform::amf::decodePacket(
            {reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size()});
        const auto& records = packet.messages.at(0).body["data"];
        std::size_t bigOnes = 0;
        for (const auto& r : records) bigOnes += big.count(r["id"].get<std::int64_t>());
        EXPECT_GE(bigOnes, 1u);
        // Big riddles may be dropped to keep within the budget, but they must not push out small
        // ones. count() adds 1 for an id in the set and 0 otherwise, so the difference is the
        // number of small records.
        EXPECT_EQ(records.size() - bigOnes, small) << "every small riddle still fits";
    }
}

TEST_F(GatewayTest, PublishStoresAPendingRiddleWithItsCounters) {
    auto packed = pack(kDrawing);
    // The answer is written as XML, with the ampersand already escaped, and must come back as "Big
    // Ben & co".
    auto id = publish(publishDocument("1", "9", "Big Ben &amp; co", "en", packed));
    ASSERT_GT(id, 0);

    auto mine = call("Main/get_my_tolvos", json::array({json::array({id})}));
    ASSERT_EQ(mine["errorcode"], 0);
    // Refers into mine, which therefore has to stay alive and unchanged until the share codes are
    // compared at the end.
    const auto& rec = mine["data"].at(0);
    EXPECT_EQ(rec["id"], id);
    EXPECT_EQ(rec["language"], "en");
    EXPECT_EQ(rec["category"], 1);
    EXPECT_EQ(rec["subcategory"], 9);
    EXPECT_EQ(rec["solution"], "Big Ben & co");
    // The owner gets the drawing back in the packed form it was sent in, not unpacked.
    EXPECT_EQ(rec["drawing"], packed);
    EXPECT_EQ(rec["share"].get<std::string>().size(), 6u);
    for (auto k : {"served", "solved", "passed", "reported"}) EXPECT_EQ(rec[k], 0) << k;

    // New riddles wait for moderation: not in safe mode.
    auto inSafe = tolvos("en", 1, "y")["data"];
    for (const auto& r : inSafe) EXPECT_NE(r["id"], id);
    // The status is checked only if the riddle turns up, so the flag is needed to fail the test
    // when it does not.
    bool found = false;
    auto open = tolvos("en", 1, "n")["data"];
    for (const auto& r : open)
        if (r["id"] == id) {
            found = true;
            EXPECT_EQ(r["status"], "pending");
        }
    EXPECT_TRUE(found);

    for (auto m : {"Main/solved_tolvo", "Main/solved_tolvo", "Main/passed_tolvo", "Main/report_abuse"})
        EXPECT_EQ(call(m, json::array({id}))["errorcode"], 0);
    auto after = call("Main/get_my_tolvos", json::array({json::array({id})}))["data"].at(0);
    // Only the batch with safe mode off contained the riddle, so it was served once. Looking it up
    // with Main/get_my_tolvos does not count, nor does the batch it was missing from.
    EXPECT_EQ(after["served"], 1);
    EXPECT_EQ(after["solved"], 2);
    EXPECT_EQ(after["passed"], 1);
    EXPECT_EQ(after["reported"], 1);

    // Share codes are unique.
    auto other = publish(publishDocument("1", "9", "Big Ben", "en", kDrawing));
    auto r2 = call("Main/get_my_tolvos", json::array({json::array({other})}))["data"].at(0);
    EXPECT_NE(r2["share"], rec["share"]);
}

// A Retry after a lost answer sends the riddle the server stored already: it
// gets the first one's id and share code, and nothing is stored twice.
TEST_F(GatewayTest, TheSameRiddlePublishedAgainSoonIsTheFirstOne) {
    const auto doc = publishDocument("1", "9", "Lighthouse", "en", pack(kDrawing));
    const auto first = call("Main/put_tolvo", json::array({doc}));
    ASSERT_EQ(first["errorcode"], 0) << first.dump();
    // Asks the server for the number of English riddles each time it is called, so it sees what
    // was stored in between.
    const auto stored = [&] { return call("Main/init", json::array())["data"]["en"].get<int>(); };
    const int count = stored();
    // Compares the whole data object, so the share code has to match as well as the id.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call("Main/put_tolvo", json::array({doc}))["data"], first["data"]);
    EXPECT_EQ(stored(), count);

    // A riddle that differs in anything is another one.
    struct Case {
        // Each document changes a single field of the first one, so a comparison that ignored that
        // field would return the first id and fail its case.
        const char* what;
        std::string doc;
    } others[] = {
        {"another answer", publishDocument("1", "9", "Lighthouses", "en", pack(kDrawing))},
        {"another drawing", publishDocument("1", "9", "Lighthouse", "en", pack(std::string(kDrawing) + ":5,5"))},
        {"another subcategory", publishDocument("1", "4", "Lighthouse", "en", pack(kDrawing))},
        {"another language", publishDocument("1", "9", "Lighthouse", "es", pack(kDrawing))},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(call("Main/put_tolvo", json::array({c.doc}))["data"]["id"], first["data"]["id"]);
    }

    // Still the same after a restart within the window; a new riddle once it has passed.
    gateway.reset();
    store.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(call("Main/put_tolvo", json::array({doc}))["data"], first["data"]);
    const auto later = std::chrono::system_clock::now() + GameStore::kRepublishWindow + std::chrono::seconds(5);
    // The clock belongs to this store object, so it is set after the reopening. It stands still at
    // one moment, five seconds past the window counted from now, and the first riddle is older
    // than that.
    store->setClock([later] { return later; });
    const auto again = call("Main/put_tolvo", json::array({doc}))["data"];
    EXPECT_NE(again["id"], first["data"]["id"]);
    EXPECT_NE(again["share"], first["data"]["share"]);
}

TEST_F(GatewayTest, BadPublishDocumentsAreRefused) {
    // Several cases sit just past a limit: 16777216 is one above the highest colour, which
    // kDrawing uses, and five cards are one too many. In the last case substr(5) cuts the five
    // characters "ZLIB:" off the packed text, so that only the case of the prefix differs.
    struct Case {
        const char* name;
        std::string doc;
    } cases[] = {
        {"not XML", "<tolvo><category>1</category>"},
        {"other root", "<riddle><category>1</category></riddle>"},
        {"category out of range", publishDocument("4", "9", "x", "en", kDrawing)},
        {"category not a number", publishDocument("one", "9", "x", "en", kDrawing)},
        {"subcategory of another category", publishDocument("2", "9", "x", "en", kDrawing)},
        {"blank solution", publishDocument("1", "9", "  \n ", "en", kDrawing)},
        {"unknown language", publishDocument("1", "9", "x", "xx", kDrawing)},
        {"no drawing", publishDocument("1", "9", "x", "en", "")},
        {"drawing with a trailing separator", publishDocument("1", "9", "x", "en", "0A1,2X")},
        {"negative zero", publishDocument("1", "9", "x", "en", "0A-0,2")},
        {"leading zero", publishDocument("1", "9", "x", "en", "0A01,2")},
        {"colour out of range", publishDocument("1", "9", "x", "en", "16777216A1,2")},
        {"five cards", publishDocument("1", "9", "x", "en", "0A1,2X0A1,2X0A1,2X0A1,2X0A1,2")},
        {"packed garbage", publishDocument("1", "9", "x", "en", "ZLIB:bm90IHpsaWI=")},
        {"packed form of a bad drawing", publishDocument("1", "9", "x", "en", pack("hello"))},
        {"lower-case prefix is not packed", publishDocument("1", "9", "x", "en", "zlib:" + pack(kDrawing).substr(5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = call("Main/put_tolvo", json::array({c.doc}));
        // call() has already checked that this is not a fault: a bad document in a well-typed
        // argument is refused with an errorcode.
        EXPECT_NE(r["errorcode"], 0);
        EXPECT_FALSE(r.contains("data"));
    }
    auto before = call("Main/init", json::array())["data"];
    // This number is tied to the English samples and has to change when riddles are added to them
    // or removed.
    EXPECT_EQ(before["en"], 36);  // the samples only: nothing was stored
}

// The bytes of a published text are judged as they came: the reader does not
// repair them first, so a broken answer is refused instead of stored with U+FFFD.
TEST_F(GatewayTest, PublishedTextThatIsNotUtf8GetsAFault) {
    const auto before = call("Main/init", json::array())["data"]["en"];
    // The overlong case spells "/" in two bytes, which UTF-8 forbids. The byte order mark is
    // well-formed UTF-8 but gets the same fault when it stands before the document.
    struct Case {
        const char* name;
        std::string doc;
    } cases[] = {
        {"stray byte in the solution", publishDocument("1", "9", "Caf\xE9", "en", kDrawing)},
        {"sequence cut short", publishDocument("1", "9", "Caf\xC3", "en", kDrawing)},
        {"overlong form", publishDocument("1", "9", "a\xC0\xAF", "en", kDrawing)},
        {"leading byte order mark", "\xEF\xBB\xBF" + publishDocument("1", "9", "Queen", "en", kDrawing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent as encoded bytes and not through call(), because the rule concerns what the AMF
        // reader does with the text before the method sees it.
        auto reply = handle(request({{"Main/put_tolvo", json::array({c.doc})}}));
        ASSERT_EQ(reply.messages.size(), 1u);
        EXPECT_EQ(reply.messages[0].target, "/1/onStatus");
        EXPECT_EQ(reply.messages[0].body["faultCode"], "Server.BadArguments");
    }
    EXPECT_EQ(call("Main/init", json::array())["data"]["en"], before);  // nothing was stored

    // Well-formed text beyond ASCII is stored as it is.
    const std::string answer = "Caf\xC3\xA9 \xC3\xB1 \xE2\x82\xAC";
    auto reply = handle(request({{"Main/put_tolvo", json::array({publishDocument("1", "9", answer, "en", kDrawing)})}}));
    ASSERT_EQ(reply.messages.size(), 1u);
    ASSERT_EQ(reply.messages[0].target, "/1/onResult");
    auto id = reply.messages[0].body["data"]["id"];
    EXPECT_EQ(call("Main/get_my_tolvos", json::array({json::array({id})}))["data"].at(0)["solution"], answer);
}

TEST_F(GatewayTest, WrongArgumentsGetAFault) {
    // The lists cover wrong types, a missing argument, a fraction for the category, a bare id
    // where a list is expected and an id sent as text. The last two rows name methods that do not
    // exist; "init" lacks the "Main/" in front.
    struct Case {
        const char* method;
        json args;
    } cases[] = {
        {"Main/get_tolvos", json::array({1, 1, "n", 0, json::array(), json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", "1", "n", 0, json::array(), json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", 1, true, 0, json::array(), json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", 1, "n", 0, 5, json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", 1, "n", 0, json::array({"a"}), json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", 1, "n", 0, json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", 1.5, "n", 0, json::array(), json::array(), json::array()})},
        {"Main/get_tolvos", json::array({"en", 1, "x", 0, json::array(), json::array(), json::array()})},
        {"Main/get_my_tolvos", json::array({10001})},
        {"Main/get_my_tolvos", json::array()},
        {"Main/put_tolvo", json::array({42})},
        {"Main/solved_tolvo", json::array({"10001"})},
        {"Main/passed_tolvo", json::array()},
        {"Main/report_abuse", json::array({nullptr})},
        {"Main/delete_everything", json::array()},
        {"init", json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.args.dump());
        auto o = gateway->invoke(c.method, c.args);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.value["level"], "error");
        EXPECT_TRUE(o.value["faultCode"].is_string());
    }
    // Right types, values that do not exist: a refusal, not a fault.
    EXPECT_NE(call("Main/get_tolvos", json::array({"xx", 1, "n", 0, json::array(), json::array(), json::array()}))["errorcode"], 0);
    EXPECT_NE(call("Main/get_tolvos", json::array({"en", 7, "n", 0, json::array(), json::array(), json::array()}))["errorcode"], 0);
    EXPECT_NE(call("Main/solved_tolvo", json::array({1}))["errorcode"], 0);
    EXPECT_NE(call("Main/get_my_tolvos", json::array({json::array({1})}))["errorcode"], 0);
}

TEST_F(GatewayTest, RequestsOverTheWire) {
    // A batch: every message gets its own answer.
    auto reply = handle(request({{"Main/init", json::array()}, {"Main/nope", json::array()}}));
    ASSERT_EQ(reply.messages.size(), 2u);
    EXPECT_EQ(reply.messages[0].target, "/1/onResult");
    EXPECT_EQ(reply.messages[0].body["errorcode"], 0);
    EXPECT_EQ(reply.messages[1].target, "/2/onStatus");

    // A body that is not an argument list.
    platform::amf::AmfPacket odd;
    // The packet goes through encodeReply() although it is sent as a request, since its body has
    // to be a single text and not an argument list.
    odd.messages.push_back({"Main/init", "/1", "text"});
    auto oddBytes = platform::amf::encodeReply(odd);  // the body is one AMF3 text, not a list
    auto oddReply = handle(oddBytes);
    ASSERT_EQ(oddReply.messages.size(), 1u);
    EXPECT_EQ(oddReply.messages[0].target, "/1/onStatus");

    // Unreadable past a readable envelope: a fault to that call.
    auto bytes = request({{"Main/solved_tolvo", json::array({10001})}});
    // Cuts into the argument at the end of the packet. The method name and "/1" come earlier and
    // stay readable, so the fault can still be addressed to the call.
    bytes.resize(bytes.size() - 2);
    auto cut = handle(bytes);
    ASSERT_EQ(cut.messages.size(), 1u);
    EXPECT_EQ(cut.messages[0].target, "/1/onStatus");
    EXPECT_EQ(cut.messages[0].body["faultCode"], "Server.BadRequest");

    // Nothing readable at all.
    handle({0x01, 0x02, 0x03}, 400);
    handle({}, 400);

    // Too large: refused before decoding.
    Gateway small(*store, 64);
    auto big = request({{"Main/put_tolvo", json::array({std::string(1000, 'x')})}});
    auto r = small.handle(std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));
    ASSERT_EQ(r.status, 200);
    auto p = platform::amf::decodePacket({reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()});
    EXPECT_EQ(p.messages.at(0).target, "/1/onStatus");
    EXPECT_EQ(p.messages.at(0).body["faultCode"], "Server.RequestTooLarge");
}

// Handing riddles out counts them in memory first; the count is the same
// before it is stored, after, and after the store is opened again.
TEST_F(GatewayTest, ServedCountsAddUpWhetherStoredYetOrNot) {
    auto id = publish(publishDocument("2", "11", "Rainha", "pt", kDrawing));
    auto served = [&] { return call("Main/get_my_tolvos", json::array({json::array({id})}))["data"].at(0)["served"]; };
    // Each call asks for one batch and so adds one to the riddle's count, even though the loop
    // stops at the first match. Another call in this test would shift the numbers expected below.
    auto handedOut = [&] {
        const auto reply = tolvos("pt", 2, "n");
        for (const auto& r : reply["data"])
            if (r["id"] == id) return true;
        return false;
    };
    ASSERT_TRUE(handedOut());  // a category of fewer than 50 riddles comes whole
    EXPECT_EQ(served(), 1);
    // Moving the counts into the database must not add them a second time: 1 in memory becomes 1
    // stored, not 2.
    store->storeServedCounts();
    EXPECT_EQ(served(), 1);
    ASSERT_TRUE(handedOut());
    EXPECT_EQ(served(), 2);
    // The second hand-out has not been stored by an explicit call, so closing the store has to
    // keep it for the count to be 2 afterwards.
    gateway.reset();
    store.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(served(), 2);
}

TEST_F(GatewayTest, ReopeningKeepsTheDataAndDoesNotSeedTwice) {
    auto id = publish(publishDocument("3", "17", "Queen", "it", kDrawing));
    auto counts = call("Main/init", json::array())["data"];
    gateway.reset();
    store.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    // Equal counts show both things at once: a second round of samples would raise them, and a
    // lost riddle would lower the Italian one.
    EXPECT_EQ(call("Main/init", json::array())["data"], counts);
    EXPECT_EQ(call("Main/get_my_tolvos", json::array({json::array({id})}))["data"].at(0)["solution"], "Queen");
}
