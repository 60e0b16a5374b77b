/*
 * Checks the built-in tutorial riddles as stored and then as served. The record tests read the
 * asset texts and the parsed lists for each language, unpack the drawings and let census() count
 * their strokes, so that format, ids, drawings and solutions are all held to fixed rules. The
 * serving tests run Data with server riddles in its buffers and watch the order of ids: a category
 * gives out its tutorial records first and then goes on with the server's. How far each category
 * has come is a list of three counters kept in tutorial.txt, which survives a change of language
 * and must cope with bad values.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "DataFixture.h"
#include "TestStorage.h"
#include "game/Constants.h"
#include "game/art/CardArt.h"
#include "platform/storage/Assets.h"
#include "riddle/Base64.h"
#include "riddle/DrawingString.h"
#include "riddle/PackedDrawing.h"

using game::Constants;
using game::Data;
using game::TutorialTolvos;
using nlohmann::json;
using riddle::DrawingString;
using riddle::PackedDrawing;
using namespace testing_support;

namespace {

// The order counts as well as the names: the keys of each record are compared with this list
// position by position.
constexpr const char* KEYS[] = {"id", "status", "subcategory", "drawing", "solution", "share"};

// A missing asset gives an empty string, which the caller turns into a failure before it parses
// anything.
std::string textOf(const std::string& code, int c) {
    auto t = platform::asset("tutorial/" + code + "/category" + std::to_string(c) + ".json");
    return t ? std::string(*t) : std::string();
}

// Takes the category id as written in the XML, which starts at 1, while the tests count categories
// from 0; callers therefore pass c + 1. An unknown id gives an empty set, so no subcategory would
// match it.
std::set<int> subcategoriesOf(int categoryId) {
    pugi::xml_document doc;
    doc.load_string(Constants::categoriesXML);
    std::set<int> out;
    for (auto cat : doc.child("data").children("category"))
        if (cat.attribute("id").as_int() == categoryId)
            for (auto sub : cat.child("subcategories").children()) out.insert(sub.attribute("id").as_int());
    return out;
}

bool isSwatch(std::uint32_t c) {
    for (const auto& s : Constants::swatches)
        if (s.color == c) return true;
    return false;
}

// What one drawing holds, counted on its plain string.
struct Census {
    // The fields empty, one and two count strokes by how many points they have, and offPalette
    // counts strokes per colour that is not among the swatches. The flags start true and are
    // narrowed stroke by stroke, so a single stroke that breaks a rule clears its flag for good.
    int strokes = 0, points = 0, empty = 0, one = 0, two = 0;
    std::map<std::uint32_t, int> offPalette;
    bool createStarts = true, noCreateStart = true, onCard = true, strictPoints = true;
};

// Parses the card and walks the plain text alongside the parsed strokes, because the text shows
// things the parsed form may not, such as a stroke with nothing after its A. Failures found on the
// way are reported from here, under the caller's trace.
Census census(const std::string& plain) {
    Census n;
    auto card = DrawingString::readCard(plain);
    EXPECT_FALSE(card.strokeWithoutA);
    std::size_t from = 0;
    for (const auto& s : card.strokes) {
        // Strokes are separated by B and the last one has none after it, so the end of the string
        // closes it. In "0A1,2B5A" the first stroke is "0A1,2", from 0 to 5; the search from 6
        // finds no further B, and the second is "5A".
        const std::size_t to = std::min(plain.find('B', from), plain.size());
        const std::string text = plain.substr(from, to - from);
        from = to + 1;
        EXPECT_EQ(std::count(text.begin(), text.end(), 'A'), 1) << text.substr(0, 40);
        ++n.strokes;
        // A text that ends in A has no points. Its count is set to 0 whatever the parser put in
        // s.points, and the loop below skips those points for the same reason.
        const bool pointless = text.back() == 'A';
        const int count = pointless ? 0 : static_cast<int>(s.points.size());
        n.points += count;
        n.empty += count == 0;
        n.one += count == 1;
        n.two += count == 2;
        if (!isSwatch(s.color)) ++n.offPalette[s.color];
        for (const auto& p : s.points) {
            if (pointless) break;
            n.strictPoints = n.strictPoints && p.valid;
            n.onCard = n.onCard && p.x >= -166 && p.x <= 162 && p.y >= -195 && p.y <= 186 &&
                       game::art::cardart::contains(p.x, p.y);
        }
        // Tells whether the second point lies exactly one unit to the right of the first, as 10,20
        // and then 11,20. A stroke with fewer than two points does not qualify, so it clears
        // createStarts and leaves noCreateStart alone.
        const bool rightStep = count >= 2 && s.points[1].x == s.points[0].x + 1 && s.points[1].y == s.points[0].y;
        n.createStarts = n.createStarts && rightStep;
        n.noCreateStart = n.noCreateStart && !rightStep;
    }
    // Digits, "-", ",", ":", "A" and "B" only, no leading zeros or plus signs.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char ch = plain[i];
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)) || std::string("-,:AB").find(ch) != std::string::npos);
        // A zero that starts a number may not be followed by another digit: "05" fails, while
        // "0,5" passes and the zero in "10" is skipped because a digit stands before it.
        if (ch == '0' && (i == 0 || !std::isdigit(static_cast<unsigned char>(plain[i - 1]))) && i + 1 < plain.size()) {
            EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(plain[i + 1]))) << "leading zero at " << i;
        }
    }
    return n;
}

TEST(TutorialRecords, EveryTextIsCompactAsciiWithTheSixKeysInOrder) {
    // Both sets live outside the loops, so ids and share codes have to be unique across all
    // languages and categories, not just within one list.
    std::set<std::string> ids, shares;
    for (const auto& code : Constants::lanArray) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(code + " category" + std::to_string(c));
            const std::string text = textOf(code, c);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.find('\\'), std::string::npos);
            for (unsigned char ch : text) EXPECT_LT(ch, 0x80);
            // The ordered variant keeps the keys as they stand in the text. The plain json type
            // sorts them by name, which would break both the comparison with the dump and the
            // check of the key order.
            const auto list = nlohmann::ordered_json::parse(text);
            ASSERT_TRUE(list.is_array());
            // Exactly what a compact writer gives: begins "[{", ends "}]", no white space outside strings.
            EXPECT_EQ(list.dump(), text);
            const auto subs = subcategoriesOf(c + 1);
            for (const auto& r : list) {
                std::vector<std::string> keys;
                for (auto it = r.begin(); it != r.end(); ++it) {
                    keys.push_back(it.key());
                    EXPECT_TRUE(it.value().is_string()) << it.key();
                }
                EXPECT_EQ(keys, std::vector<std::string>(std::begin(KEYS), std::end(KEYS)));
                const auto id = r["id"].get<std::string>();
                // An id has to be plain digits without a leading zero, so that it reads the same
                // as text and as a number.
                EXPECT_TRUE(!id.empty() && id[0] != '0' && id.find_first_not_of("0123456789") == std::string::npos);
                EXPECT_TRUE(ids.insert(id).second) << "id " << id;
                const auto share = r["share"].get<std::string>();
                EXPECT_EQ(share.size(), 6u);
                for (unsigned char ch : share) EXPECT_TRUE(std::isalnum(ch));
                EXPECT_TRUE(shares.insert(share).second) << "share " << share;
                EXPECT_TRUE(subs.count(std::stoi(r["subcategory"].get<std::string>())));
                const auto status = r["status"].get<std::string>();
                EXPECT_TRUE(status == "accepted" || status == "pending");
                const auto solution = r["solution"].get<std::string>();
                EXPECT_FALSE(solution.empty());
                for (unsigned char ch : solution) EXPECT_TRUE(std::isalpha(ch)) << solution;
            }
        }
    }
}

TEST(TutorialRecords, DrawingsReplayOnTheCardAndPackedOnesAreExactlyTheirPack) {
    for (const auto& code : Constants::lanArray) {
        for (int c = 0; c < 3; ++c) {
            for (const auto& r : TutorialTolvos::forLanguage(code).category(c)) {
                const auto drawing = r["drawing"].get<std::string>();
                SCOPED_TRACE(code + " " + r["id"].get<std::string>());
                // Plain and packed drawings both go through unpack(), so the checks that follow
                // work on one form whichever way a record is stored.
                const auto plain = PackedDrawing::unpack(drawing);
                ASSERT_TRUE(plain);
                EXPECT_EQ(plain->find('X'), std::string::npos);
                EXPECT_EQ(DrawingString::countCards(*plain), 1u);
                const bool packed = PackedDrawing::isPacked(drawing);
                // Packing and status go together in both directions: a pending record must be
                // packed, and an accepted one must be plain.
                EXPECT_EQ(packed, r["status"] == "pending");
                if (packed) {
                    // Packing the unpacked text again has to give the stored string byte for byte,
                    // so a drawing packed in some other way fails even if it unpacks well.
                    EXPECT_EQ(drawing, PackedDrawing::pack(*plain));
                    const auto bytes = riddle::Base64::decode(drawing.substr(5));
                    // The length is asserted first because the two header bytes are read by index
                    // right below.
                    ASSERT_GE(bytes.size(), 2u);
                    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
                    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xDA);
                }
                const auto n = census(*plain);
                EXPECT_TRUE(n.onCard);
                EXPECT_TRUE(n.strictPoints);
                // Category 0 never starts a stroke as the create section does; 1 and 2 always do.
                EXPECT_TRUE(c == 0 ? n.noCreateStart : n.createStarts);
            }
        }
    }
}

TEST(TutorialRecords, EnglishGermanAndFrenchShareTheirRiddlesPositionByPosition) {
    // One row per riddle: category and position, then what the record says, then what census()
    // must count, and last the ids in English, German and French.
    struct Expect {
        int c, pos;
        const char* status;
        const char* sub;
        int empty, one, two;
        std::map<std::uint32_t, int> offPalette;
        const char *en, *de, *fr;
    };
    // For example, the row for category 0, position 1 asks for two strokes without points, none
    // with a single point, one with exactly two, and four strokes in colour 16711680, which is not
    // a swatch.
    const Expect table[] = {
        {0, 0, "accepted", "5", 0, 2, 2, {{2858270, 2}, {3056832, 2}}, "13324", "14631", "13855"},
        {0, 1, "accepted", "6", 2, 0, 1, {{16711680, 4}}, "13367", "14123", "13856"},
        {1, 0, "pending", "10", 0, 0, 9, {}, "13783", "15507", "13858"},
        {1, 1, "accepted", "10", 0, 0, 4, {}, "13611", "15355", "13859"},
        {1, 2, "accepted", "10", 0, 0, 11, {}, "13591", "15339", "13860"},
        {2, 0, "accepted", "16", 0, 0, 2, {}, "13190", "14347", "13853"},
        {2, 1, "pending", "16", 0, 0, 1, {}, "13740", "14599", "13854"},
        {2, 2, "accepted", "19", 0, 0, 0, {}, "13294", "15679", "13857"},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(std::to_string(e.c) + "/" + std::to_string(e.pos));
        const auto& en = TutorialTolvos::forLanguage("en").category(e.c);
        ASSERT_GT(en.size(), static_cast<std::size_t>(e.pos));
        const auto& r = en[static_cast<std::size_t>(e.pos)];
        EXPECT_EQ(r["status"], e.status);
        EXPECT_EQ(r["subcategory"], e.sub);
        EXPECT_EQ(r["id"], e.en);
        EXPECT_EQ(TutorialTolvos::forLanguage("de").category(e.c)[static_cast<std::size_t>(e.pos)]["id"], e.de);
        EXPECT_EQ(TutorialTolvos::forLanguage("fr").category(e.c)[static_cast<std::size_t>(e.pos)]["id"], e.fr);
        // All five languages must repeat the English drawing and status, but the solution is
        // compared for German and French alone.
        for (const char* code : {"de", "fr", "es", "it", "pt"}) {
            const auto& other = TutorialTolvos::forLanguage(code).category(e.c)[static_cast<std::size_t>(e.pos)];
            EXPECT_EQ(other["drawing"], r["drawing"]) << code;
            EXPECT_EQ(other["status"], r["status"]) << code;
            if (std::string(code) == "de" || std::string(code) == "fr") {
                EXPECT_EQ(other["solution"], r["solution"]);
            }
        }
        // Counting the English drawing is enough, since the loop above has just held the other
        // languages to the same string.
        const auto n = census(*PackedDrawing::unpack(r["drawing"].get<std::string>()));
        EXPECT_EQ(n.empty, e.empty);
        EXPECT_EQ(n.one, e.one);
        EXPECT_EQ(n.two, e.two);
        EXPECT_EQ(n.offPalette, e.offPalette);
    }
    // Solution forms: small letters, capitals, or a capital and then small letters.
    const auto solution = [](int c, int pos) {
        return TutorialTolvos::forLanguage("en").category(c)[static_cast<std::size_t>(pos)]["solution"].get<std::string>();
    };
    EXPECT_EQ(solution(0, 0).size(), 5u);
    EXPECT_EQ(solution(0, 1).size(), 9u);
    EXPECT_EQ(solution(1, 0).size(), 9u);
    EXPECT_EQ(solution(1, 1).size(), 2u);
    EXPECT_EQ(solution(1, 2).size(), 2u);
    EXPECT_EQ(solution(2, 0).size(), 5u);
    EXPECT_EQ(solution(2, 1).size(), 8u);
    EXPECT_EQ(solution(2, 2).size(), 6u);
    for (char ch : solution(0, 1)) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(solution(2, 2)[0])));
}

// --- serving ---

class TutorialServing : public DataFixture {
protected:
    // The number picks the language: in these tests 0 serves the English records, 2 the French and
    // 4 the German. The buffers are filled afterwards so that server riddles are at hand once the
    // tutorial records run out.
    void start(int lan) {
        makeData();
        data->init(lan);
        fillBuffers(60);
    }
    // Ids of the next n riddles.
    std::vector<std::string> serve(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            data->retrieveNewTolvo();
            // A dash marks a round that gave no riddle, which keeps the list as long as the number
            // of calls and fails any comparison with real ids.
            out.push_back(data->currTolvo ? data->currTolvoNode().attribute("id").as_string() : "-");
        }
        return out;
    }
    static std::vector<std::string> idsOf(const char* code, int c) {
        std::vector<std::string> out;
        for (const auto& r : TutorialTolvos::forLanguage(code).category(c)) out.push_back(r["id"].get<std::string>());
        return out;
    }
};

TEST_F(TutorialServing, ANewFileServesEachCategorysRecordsInOrderFirst) {
    start(0);
    std::map<int, std::vector<std::string>> byCategory;
    for (int i = 0; i < 40; ++i) {
        data->retrieveNewTolvo();
        ASSERT_TRUE(data->currTolvo);
        const auto node = data->currTolvoNode();
        const int id = node.attribute("id").as_int();
        // Server records here have ids 1000 and up per category id.
        const int c = id >= 13000 ? -1 : id / 1000 - 1;
        // For example, server id 2005 gives 2005 / 1000 - 1 = 1, while a tutorial id such as 13324
        // gives -1 and is looked up in the lists instead.
        if (c >= 0) {
            byCategory[c].push_back("server");
        } else {
            for (int k = 0; k < 3; ++k)
                for (const auto& t : idsOf("en", k))
                    if (t == node.attribute("id").as_string()) byCategory[k].push_back(t);
        }
    }
    // The categories may take turns in any way; within each one the tutorial records must come
    // first and in order, followed at once by a server riddle.
    for (int c = 0; c < 3; ++c) {
        const auto expected = idsOf("en", c);
        ASSERT_GE(byCategory[c].size(), expected.size() + 1);
        EXPECT_EQ(std::vector<std::string>(byCategory[c].begin(), byCategory[c].begin() + expected.size()), expected);
        EXPECT_EQ(byCategory[c][expected.size()], "server");
    }
    // The counters stop at the number of records in each category, although further riddles were
    // served from the server after that.
    EXPECT_EQ(data->tutorialTolvos(), (std::vector<std::int64_t>{2, 3, 3}));
}

TEST_F(TutorialServing, FrenchWithOnlyTheThirdCategoryAndSafeModeOn) {
    start(2);
    data->setFilterArray({false, false, true});
    data->setSafeMode(true);
    // The pending record at position 1 is served all the same.
    EXPECT_EQ(serve(3), (std::vector<std::string>{"13853", "13854", "13857"}));
    EXPECT_EQ(std::string(data->currTolvoNode().attribute("lan").as_string()), "fr");
    // With the three records used up, the next id falls below 10000, which marks it as a server
    // riddle.
    EXPECT_LT(std::stoi(serve(1)[0]), 10000);
}

TEST_F(TutorialServing, CountersAreSharedAcrossLanguages) {
    start(0);
    data->setFilterArray({false, true, false});
    EXPECT_EQ(serve(1), (std::vector<std::string>{"13783"}));
    data->setFilterArray({true, false, false});
    EXPECT_EQ(serve(2), (std::vector<std::string>{"13324", "13367"}));
    // The same Data is started again in another language, so the counters now stand at 2 for
    // category 0 and 1 for category 1.
    data->init(4);
    fillBuffers(60);
    // German goes on at the stored positions: no place record, the second film.
    EXPECT_LT(std::stoi(serve(1)[0]), 10000);
    data->setFilterArray({false, true, false});
    EXPECT_EQ(serve(2), (std::vector<std::string>{"15355", "15339"}));
    EXPECT_EQ(data->tutorialTolvos(), (std::vector<std::int64_t>{2, 3, 0}));
}

TEST_F(TutorialServing, EveryCategoryOffFailsAtOnceAndMovesNoCounter) {
    start(0);
    data->setFilterArray({false, false, false});
    // Events from the start-up are cleared so that the count of one belongs to the call below.
    log->events.clear();
    data->retrieveNewTolvo();
    EXPECT_EQ(log->count(Data::TOLVO_ERROR), 1);
    EXPECT_EQ(data->tutorialTolvos(), (std::vector<std::int64_t>{0, 0, 0}));
}

TEST_F(TutorialServing, ABadCounterStopsOnlyItsCategoryAndKeepsTheOthers) {
    // In turn the second counter is a text, a negative number, a fraction, null, or not there at
    // all; the first is a good 1 each time.
    const json bad[] = {json{1, "x", 0}, json{1, -2, 0}, json{1, 1.5, 0}, json{1, nullptr, 0}, json{1}};
    for (const auto& list : bad) {
        SCOPED_TRACE(list.dump());
        freshStorage();
        // The file must be written to the fresh storage before start() creates the Data that reads
        // it.
        writeFile(privateFile("tutorial.txt"), json{{"tutorialTolvos", list}}.dump());
        start(0);
        data->setFilterArray({true, true, false});
        auto ids = serve(6);
        // Category 0 goes on from its counter; category 1 serves the server's riddles only.
        int place = 0;
        for (const auto& id : ids) {
            // If the bad counter were taken as 0, the category's first record, 13783, would be
            // served and caught by this prefix.
            EXPECT_NE(id.substr(0, 3), "137") << "a film record was served";
            // The good counter of 1 leaves a single record in category 0, the one at position 1
            // with id 13367, so it has to turn up exactly once.
            place += id == "13367";
        }
        EXPECT_EQ(place, 1);
        // One frame runs before the file is read back, so that a save put off until then has
        // reached it.
        platform::Scheduler::main().runFrames(1);
        auto stored = readJsonFile(privateFile("tutorial.txt"))["tutorialTolvos"];
        EXPECT_EQ(stored[0], 2);
        // The bad value has to stay in the file as it was; the list with one entry has no second
        // value to compare.
        if (list.size() > 1) {
            EXPECT_EQ(stored[1], list[1]);
        }
        // Both pointers to the old Data are dropped, so the next round starts from its own file
        // and not from counters held in memory.
        data.reset();
        Data::data.reset();
    }
}

}  // namespace
