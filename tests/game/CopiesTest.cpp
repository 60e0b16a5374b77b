/*
 * Checks the shipped texts of each language and the lookup that serves them: documents for keys,
 * list lengths, line breaks and room in the tutorial bubble, lookup rules on small documents
 * loaded in the place of English. The fixture feeds Copies its language number from lan, so a test
 * switches language by assigning lan before a lookup. Tests that load a document of their own
 * count on TearDown to bring the shipped ones back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/Constants.h"
#include "game/Copies.h"
#include "platform/core/Trace.h"
#include "platform/storage/Assets.h"

using game::Copies;

namespace {

// The position is the language number used for lan, loadDocument and the special cases below: 1 is
// Spanish, 2 French, 3 Portuguese, 4 German. Loops run to Copies::LANGUAGE_COUNT and index this
// array, so a new language needs its code here, in the same order.
const char* const kCodes[] = {"en", "es", "fr", "pt", "de", "it"};

// Every key the game reads or keeps, in English; Spanish has btnAbuse for btnDraw.
const char* const kKeys =
    "mainPlay mainCreate myTolvoTitle mainAvailable loadingTolvo noHintPoints1 defaultInputSolve solvedTitle "
    "filterTolvos safeMode create1Title create1Category create1Subcategory create1Default create1Select "
    "create2MaxCards create2MaxCardsReached create2DrawHere create2CardAdded create3Title create3Published "
    "create3Saving myTolvoNone myTolvoServed myTolvoSolved shareTitle copiedToClipboard statsTitle statsCopies "
    "trophiesTitle awardsTitle trophiesCopies userOptionsTitle userOptionsCopies infoTitle developedBy "
    "publishedBy thanks thanksWhom errorMessages tutorialMain1 tutorialMain2 tutorialMain3 tutorialPlay1_1 tutorialPlay1_2 "
    "tutorialPlay2_1 tutorialPlay2_2 tutorialPlay2_3 tutorialPlay2_4 tutorialPlay2_5 tutorialPlay2_6 "
    "tutorialPlay2_7 tutorialPlay2_8 tutorialPlay2_9 tutorialPlay2_10 tutorialSolved_1 tutorialSolved_2 "
    "tutorialSolved_3 tutorialSolved_4 tutorialSolved_5 tutorialSolved_6 tutorialSolved_7 tutorialSolved_8 "
    "tutorialSolved_9 tutorialHint_1 tutorialHint_2 tutorialHint_3 tutorialFail_1 tutorialFail_2 tutorialFail_3 "
    "tutorialFail_4a tutorialFail_4b tutorialCreate_1 tutorialCreate_2 tutorialCreate_3 tutorialCreate_4 "
    "tutorialCreate_5 tutorialCreate_6 tutorialCreate_7 tutorialCreate_8 tipsLegend tips btnShare btnPass btnOk "
    "btnCancel btnAccept btnNext btnUndo btnClear btnAdd btnDone btnDraw btnDrawAnother btnBack btnCreate "
    "btnReset btnDrawAnotherCard btnFinishTolvo wrongStatus wrongDetail almostStatus almostDetail hintTitle "
    "mainMenu scoreTitle";

// Keys whose element holds <copy> items instead of a text, with the number of items. Valid indexes
// stop one short of it: trophiesCopies has 9, so 8 is the last.
const std::map<std::string, std::size_t> kListLengths = {
    {"statsCopies", 8}, {"trophiesCopies", 9}, {"userOptionsCopies", 3}, {"errorMessages", 5}, {"tips", 5}};

std::set<std::string> expectedKeys(int lan) {
    std::set<std::string> keys;
    // Splitting is at blanks, so each piece of kKeys but the last must end in one; otherwise two
    // keys would run together across the line end.
    std::istringstream in(kKeys);
    for (std::string k; in >> k;) keys.insert(k);
    if (lan == 1) {
        keys.erase("btnDraw");
        keys.insert("btnAbuse");
    }
    return keys;
}

// Line feeds a text must hold: "key" or "key#item".
int expectedBreaks(int lan, const std::string& where) {
    // A text not named here must hold no line feed, so a new break in a document needs an entry in
    // this function.
    if (where == "myTolvoNone" || where == "errorMessages#3" || where == "errorMessages#4") return 1;
    if (where == "errorMessages#1") return 2;
    if (lan == 3 && where == "create3Published") return 1;
    return 0;
}

// Counts the bytes that do not continue a UTF-8 character (those not of the form 10xxxxxx). "é" is
// C3 A9: C3 counts, A9 does not, which makes 1.
std::size_t codePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Lines the tutorial bubble needs for a page: a line holds 22 visible characters, blanks not counted.
int bubbleLines(const std::string& page) {
    int lines = 1;
    std::size_t count = 0;
    bool first = true;
    std::istringstream in(page);
    // Only a plain blank parts words. A no-break space stays inside its word and counts as one
    // character, so French punctuation never wraps away from the word before it.
    for (std::string word; std::getline(in, word, ' ');) {
        count += codePoints(word);
        if (count > 22 && !first) {
            ++lines;
            count = codePoints(word);
        }
        first = false;
    }
    return lines;
}

class CopiesTest : public ::testing::Test {
protected:
    // The lambda reads lan at each call, so a later assignment takes effect without setting the
    // source again.
    void SetUp() override { Copies::setLanguageSource([this] { return lan; }); }
    void TearDown() override {
        // The source captured this fixture, which is about to be destroyed, so it must not outlive
        // the test.
        Copies::setLanguageSource(nullptr);
        Copies::reloadDocuments();
    }
    int lan = 0;
};

TEST_F(CopiesTest, EveryLanguageDocumentIsComplete) {
    const std::string nbsp = "\u00A0";
    for (int l = 0; l < Copies::LANGUAGE_COUNT; ++l) {
        SCOPED_TRACE(kCodes[l]);
        lan = l;
        auto bytes = platform::asset(std::string("copies/") + kCodes[l] + ".xml");
        ASSERT_TRUE(bytes) << "missing asset";
        // Looked for in the raw bytes, because the XML parser turns CRLF into LF and would hide
        // it.
        EXPECT_EQ(bytes->find('\r'), std::string_view::npos) << "carriage return in the document";

        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_buffer(bytes->data(), bytes->size())) << "document does not parse";
        auto root = xml.document_element();
        ASSERT_STREQ(root.name(), "xml");

        std::set<std::string> keys;
        int passCount = 0;
        std::vector<std::string> passTexts;
        for (auto node : root.children()) {
            if (node.type() != pugi::node_element) continue;
            // The set swallows duplicates, so btnPass, which stands twice in each document, is
            // counted separately.
            keys.insert(node.name());
            if (std::string(node.name()) == "btnPass") passTexts.push_back(node.child_value());
            passCount += std::string(node.name()) == "btnPass";
        }
        EXPECT_EQ(keys, expectedKeys(l));
        // Fatal, since both entries are indexed next.
        ASSERT_EQ(passCount, 2);
        // Only Spanish has two different texts under btnPass, so there the order of the two
        // elements decides what a lookup returns.
        if (l == 1) {
            EXPECT_NE(passTexts[0], passTexts[1]);
        } else {
            EXPECT_EQ(passTexts[0], passTexts[1]);
        }

        for (const auto& key : keys) {
            SCOPED_TRACE(key);
            std::vector<std::pair<std::string, std::string>> texts;  // where, looked-up text
            auto list = kListLengths.find(key);
            if (list != kListLengths.end()) {
                // Counted in the document itself: lookups up to the expected length would not
                // notice an extra item.
                EXPECT_EQ(std::distance(root.child(key.c_str()).children("copy").begin(),
                                        root.child(key.c_str()).children("copy").end()),
                          static_cast<std::ptrdiff_t>(list->second));
                for (std::size_t i = 0; i < list->second; ++i)
                    texts.emplace_back(key + "#" + std::to_string(i), Copies::getCopy(key, static_cast<int>(i)));
            } else {
                texts.emplace_back(key, Copies::getCopy(key));
            }
            for (const auto& [where, text] : texts) {
                SCOPED_TRACE(where);
                EXPECT_NE(text, Copies::notFound(key));
                EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), expectedBreaks(l, where));
                // No blank at either end of a line: indentation in the file must not leak into a text.
                std::istringstream lines(text);
                for (std::string line; std::getline(lines, line);) {
                    // Fatal because front() and back() need a character. It also rejects two line
                    // feeds in a row.
                    ASSERT_FALSE(line.empty());
                    EXPECT_NE(line.front(), ' ');
                    EXPECT_NE(line.back(), ' ');
                }
                if (key.starts_with("tutorial")) {
                    EXPECT_LE(bubbleLines(text), 4) << text;
                }
                if (l == 2) {
                    // In French each of these marks must follow a no-break space, which is two
                    // bytes in UTF-8, hence the step back by 2. The p >= 2 test comes first to
                    // keep p - 2 from wrapping around at the start of the text. A pair such as
                    // "?!" fails, as its second mark follows the first directly.
                    for (std::size_t p = text.find_first_of("!?:"); p != std::string::npos;
                         p = text.find_first_of("!?:", p + 1))
                        EXPECT_TRUE(p >= 2 && text.compare(p - 2, 2, nbsp) == 0) << "no no-break space: " << text;
                }
            }
        }
    }
}

TEST_F(CopiesTest, EnglishTextsStandAsGiven) {
    EXPECT_EQ(Copies::getCopy("trophiesCopies", 8), "SOLVE 1.000 TOLVO");
    // One past the last of nine items gives the not-found text, which names the key but not the
    // index.
    EXPECT_EQ(Copies::getCopy("trophiesCopies", 9), "<trophiesCopies/> not found in XML");
    EXPECT_EQ(Copies::getCopy("errorMessages", 0), "ERROR CONNECTING TO THE SERVER.");
    EXPECT_EQ(Copies::getCopy("errorMessages", 1),
              "NO TOLVO FOUND.\nCHECK AT LEAST ONE FILTER IN THE HEADER.\nIF THE PROBLEM PERSISTS, TRY AGAIN LATER.");
    EXPECT_EQ(Copies::getCopy("myTolvoNone"), "NO TOLVO CREATED YET.\nCREATE YOUR FIRST ONE NOW!");
    EXPECT_EQ(Copies::getCopy("create2MaxCardsReached"), "\u00A1MAX CARDS REACHED!");
    lan = 1;
    EXPECT_EQ(Copies::getCopy("btnPass"), "PASAR");
}

TEST_F(CopiesTest, LookupRulesOnAFixture) {
    // Goes into slot 0, which lan selects by default. The raw string is interrupted for "\r\n"
    // because escapes are not read inside it.
    Copies::loadDocument(0, R"(<?xml version="1.0" encoding="utf-8"?>
<xml>
  <!-- a comment is no key -->
  <one>x</one>
  <oneAccent>é</oneAccent>
  <two>ok</two>
  <dup>first</dup>
  <dup>second</dup>
  <padded> 	)" "\r\n" R"(  Hello)" "\r\n" R"(world 
	</padded>
  <split>ab<!-- note -->cd</split>
  <blank>   </blank>
  <list><copy>zero</copy><copy>y</copy><copy>  two  </copy></list>
  <twice><copy>a0</copy></twice>
  <twice><copy>b0</copy><copy>b1</copy></twice>
  <mixed><note>not an item</note><copy>first item</copy><b>bold</b><copy>second item</copy></mixed>
</xml>)");
    struct Case {
        const char* key;
        int index;
        std::string expected;  // empty: the not-found text
    } cases[] = {
        {"one", -1, ""},              // one character counts as missing
        {"oneAccent", -1, ""},        // ... also when it takes two bytes
        {"two", -1, "ok"},
        {"dup", -1, "first"},         // the first of a duplicate key wins
        {"padded", -1, "Hello\nworld"},  // blanks, tabs, CR and LF trimmed; inner CRLF read as LF
        {"split", -1, "abcd"},
        {"blank", -1, ""},
        {"list", 0, "zero"},
        {"list", 1, ""},
        {"list", 2, "two"},
        {"list", 3, ""},              // beyond the end
        {"list", -1, ""},             // a list has no text of its own
        {"two", 0, ""},               // an index asked of a text key
        {"twice", 1, ""},             // the first list wins, it has one item
        {"mixed", 0, "first item"},   // only <copy> children count as items
        {"mixed", 1, "second item"},
        {"mixed", 2, ""},
        {"Two", -1, ""},              // keys are case-sensitive
        {"tw0", 0, ""},               // misspelt
    };
    // Items that count as missing still hold their place: in list, "y" at index 1 is too short to
    // be found, yet index 2 remains "two".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "#" + std::to_string(c.index));
        EXPECT_EQ(Copies::getCopy(c.key, c.index), c.expected.empty() ? Copies::notFound(c.key) : c.expected);
    }
    // The loop compares with notFound itself, so its wording is pinned here once.
    EXPECT_EQ(Copies::notFound("tw0"), "<tw0/> not found in XML");
}

TEST_F(CopiesTest, BrokenDocumentGivesNotFoundTexts) {
    platform::TraceCapture trace;
    // The first document never closes its root and the second has a root not called xml. Both
    // contain mainPlay, yet neither may serve it.
    for (const char* text : {"<xml><mainPlay>PLAY</mainPlay>", "<root><mainPlay>PLAY</mainPlay></root>", ""}) {
        Copies::loadDocument(0, text);
        EXPECT_EQ(Copies::getCopy("mainPlay"), "<mainPlay/> not found in XML") << text;
    }
    EXPECT_TRUE(trace.contains("Copies"));
}

TEST_F(CopiesTest, LanguageSourceSwitchesTheLookup) {
    EXPECT_EQ(Copies::getCopy("mainPlay"), "PLAY");
    lan = 2;
    EXPECT_EQ(Copies::getCopy("mainPlay"), "JOUER");
    lan = 4;
    EXPECT_EQ(Copies::getCopy("mainPlay"), "SPIELEN");
    lan = 9;  // out of range reads as English
    EXPECT_EQ(Copies::getCopy("mainPlay"), "PLAY");
    // Set to Portuguese just before the source goes, so that the English answer shows lan is no
    // longer asked.
    lan = 3;
    Copies::setLanguageSource(nullptr);
    EXPECT_EQ(Copies::getCopy("mainPlay"), "PLAY");
}

TEST(CopiesTables, HintCharacterSets) {
    // Sizes in characters, not bytes, by language number; German has two more than the others.
    const std::size_t sizes[] = {31, 31, 31, 31, 33, 31};
    for (int l = 0; l < Copies::LANGUAGE_COUNT; ++l) {
        const auto& set = Copies::hintSpecialChars[static_cast<std::size_t>(l)];
        EXPECT_EQ(codePoints(set), sizes[l]) << kCodes[l];
        EXPECT_TRUE(Copies::isHintChar(l, U' '));
        EXPECT_TRUE(Copies::isHintChar(l, U'7'));
        EXPECT_FALSE(Copies::isHintChar(l, U'a'));
        // The expected value is itself a condition: the inverted question mark belongs to every
        // set but the French, the caret to the French alone and the euro sign to the German alone.
        EXPECT_EQ(Copies::isHintChar(l, U'\u00BF'), l != 2) << kCodes[l];
        EXPECT_EQ(Copies::isHintChar(l, U'^'), l == 2) << kCodes[l];
        EXPECT_EQ(Copies::isHintChar(l, U'\u20AC'), l == 4) << kCodes[l];
    }
    // An unknown language allows nothing, not even the blank that all six accept, whereas getCopy
    // falls back to English.
    EXPECT_FALSE(Copies::isHintChar(6, U' '));
}

}  // namespace
