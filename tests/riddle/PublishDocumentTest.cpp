/*
 * Sends riddles through PublishDocument::text() and back through PublishDocument::parse(), and
 * checks which documents parse() accepts. The tests build their input either with text(), so that
 * both directions must agree, or as raw XML where the markup itself has to be wrong. A refusal
 * comes back as an empty optional with the reason in the error string. Most limits are read from
 * Limits, while the emoji counts are fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "riddle/DrawingString.h"
#include "riddle/Limits.h"
#include "riddle/PackedDrawing.h"
#include "riddle/PublishDocument.h"

namespace {

using riddle::Limits;
using riddle::PublishDocument;

const std::string kDrawing = "0A-12,40:-11,40B102A3,5:4,5:9,8:14,13X16777215A0,0:1,0:4,4";

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// What the game writes, the server reads back field for field.
TEST(PublishDocumentTest, WhatTheGameWritesTheServerReadsBack) {
    const std::string smile = "\xF0\x9F\x98\x80";
    // The second answer holds the XML special characters and the sequence that ends a CDATA
    // section, the third mixes UTF-8 sequences of two, three and four bytes, and the fourth fills
    // the answer limit with whole four-byte emoji. Drawings travel both packed and plain.
    const std::vector<PublishDocument> docs = {
        {1, 5, "Eiffel Tower", "en", riddle::PackedDrawing::pack(kDrawing)},
        {3, 19, "Fish & <Chips> > \"peas\" 'n' ]]>", "fr", riddle::PackedDrawing::pack(kDrawing)},
        {2, 10, "Caf\xC3\xA9 \xE2\x82\xAC " + smile, "pt", kDrawing},
        {1, 4, repeat(smile, Limits::ANSWER_BYTES / 4), "it", "0A1,2"},
        {-7, 2147483647, "x", "zz", "0A0,0"},  // the form is right; the catalogue is the server's to judge
    };
    for (const auto& d : docs) {
        SCOPED_TRACE(d.solution);
        std::string error;
        const auto back = PublishDocument::parse(d.text(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->category, d.category);
        EXPECT_EQ(back->subcategory, d.subcategory);
        EXPECT_EQ(back->solution, d.solution);
        EXPECT_EQ(back->language, d.language);
        EXPECT_EQ(back->drawing, d.drawing);
    }
    // The answer goes trimmed, as it is stored.
    std::string error;
    EXPECT_EQ(PublishDocument::parse(PublishDocument{1, 5, " \t Moon \r\n", "en", kDrawing}.text(), error)->solution, "Moon");
}

// A valid plain drawing of exactly `bytes` bytes (9 or more): points "1,1", the first one's x widened to fit.
std::string drawingOfSize(std::size_t bytes) {
    // For 12 bytes the loop stops at "0A1,1:1,1", which is 9 bytes, and three more digits go in at
    // index 2, giving "0A1111,1:1,1". The gap is at most three, so x has no more than four digits.
    // A size below 5 would wrap the unsigned subtraction.
    std::string d = "0A1,1";
    while (d.size() + 4 <= bytes) d += ":1,1";
    d.insert(2, std::string(bytes - d.size(), '1'));
    return d;
}

TEST(PublishDocumentTest, TheLimitsAreWhereTheGameStops) {
    const std::string L = std::to_string(Limits::COORDINATE);
    const std::string over = std::to_string(Limits::COORDINATE + 1);
    struct Case {
        const char* what;
        std::string solution;
        std::string drawing;
        bool accepted;
    };
    // The answer limit counts bytes, not characters: 50 emoji make 200 bytes and 51 make 204. A
    // limit below 200 or above 203 would break these two fixed cases.
    const std::vector<Case> cases = {
        {"an answer of the most bytes", std::string(Limits::ANSWER_BYTES, 'a'), kDrawing, true},
        {"one byte more", std::string(Limits::ANSWER_BYTES + 1, 'a'), kDrawing, false},
        {"50 emoji", repeat("\xF0\x9F\x98\x80", 50), kDrawing, true},
        {"51 emoji", repeat("\xF0\x9F\x98\x80", 51), kDrawing, false},
        {"a point at the coordinate limit", "x", "0A" + L + ",-" + L, true},
        {"one unit beyond", "x", "0A" + over + ",0", false},
        {"one unit beyond, negative", "x", "0A0,-" + over, false},
        {"a drawing of the most bytes", "x", riddle::PackedDrawing::pack(drawingOfSize(Limits::DRAWING_BYTES)), true},
        {"one byte more", "x", riddle::PackedDrawing::pack(drawingOfSize(Limits::DRAWING_BYTES + 1)), false},
        {"one byte more, plain", "x", drawingOfSize(Limits::DRAWING_BYTES + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto d = PublishDocument::parse(PublishDocument{1, 5, c.solution, "en", c.drawing}.text(), error);
        EXPECT_EQ(d.has_value(), c.accepted) << error;
    }
    // If the helper missed its size, the drawing cases above would no longer sit exactly on the
    // limit.
    EXPECT_EQ(drawingOfSize(Limits::DRAWING_BYTES).size(), Limits::DRAWING_BYTES);
}

TEST(PublishDocumentTest, DocumentsOfAnotherFormAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string xml;
        // Part of the message parse() must give. Several documents lack later fields too, so the
        // text also shows which check comes first: the category is judged without a solution, the
        // solution without a drawing, and the length before the blanks are read as XML.
        const char* error;
    } cases[] = {
        {"not XML", "<tolvo><category>1</category>", "not XML"},
        {"another root", "<riddle/>", "root element is not tolvo"},
        {"a category that is no number", "<tolvo><category>one</category><subcategory>5</subcategory></tolvo>", "bad category"},
        {"a subcategory with a fraction", "<tolvo><category>1</category><subcategory>5.5</subcategory></tolvo>", "bad subcategory"},
        {"a blank answer",
         PublishDocument{1, 5, " \n ", "en", kDrawing}.text(), "bad solution"},
        {"a control character in the answer",
         "<tolvo><category>1</category><subcategory>5</subcategory><solution>a\x01z</solution><language>en</language></tolvo>",
         "bad solution"},
        {"no language", PublishDocument{1, 5, "x", "", kDrawing}.text(), "unknown language"},
        {"a broken drawing", PublishDocument{1, 5, "x", "en", "0A1,2X"}.text(), "bad drawing"},
        {"too long", std::string(PublishDocument::MAX_BYTES + 1, ' '), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(PublishDocument::parse(c.xml, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
