/*
 * Writes batch requests out as a seven-place JSON argument list with arguments() and parses them
 * again with read(). The round trip must give an equal request, and one literal list pins each
 * value to its place, because a writer and reader that swapped two places alike would still agree.
 * Over-long id lists are cut by the writer but refused by the reader, which returns nothing and
 * explains why in the error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "riddle/BatchRequest.h"

namespace {

using nlohmann::json;
using riddle::BatchRequest;

TEST(BatchRequestTest, WhatTheGameSendsTheServerReadsBack) {
    const std::vector<BatchRequest> requests = {
        {"en", 1, false, {}, {}},
        {"pt", 3, true, {10001, 10002, 7}, {10003}},
        {"de", 2, false, std::vector<std::int64_t>(BatchRequest::MAX_IDS, 42), {1}},
    };
    for (const auto& r : requests) {
        std::string error;
        const auto back = BatchRequest::read(r.arguments(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, r);
    }
}

// The flag travels as the text "y" or "n"; the 0 in place 4 and the last empty list come from no
// field of the request.
TEST(BatchRequestTest, TheArgumentsByPosition) {
    EXPECT_EQ(BatchRequest({"es", 2, true, {5, 6}, {9}}).arguments(),
              json::parse(R"(["es", 2, "y", 0, [5, 6], [9], []])"));
}

TEST(BatchRequestTest, AListOverTheLimitSendsItsNewestIds) {
    std::vector<std::int64_t> ids;
    // Each id equals its index, so the front value tells how many were dropped: ids 0 to 699 go
    // and 700 is the first kept.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(BatchRequest::MAX_IDS) + 700; ++i) ids.push_back(i);
    std::string error;
    const auto back = BatchRequest::read(BatchRequest{"en", 1, false, ids, ids}.arguments(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->solved.size(), BatchRequest::MAX_IDS);
    EXPECT_EQ(back->solved.front(), 700);
    EXPECT_EQ(back->solved.back(), ids.back());
    EXPECT_EQ(back->reported, back->solved);
}

TEST(BatchRequestTest, OtherLayoutsAreRefusedWithTheArgumentAtFault) {
    struct Case {
        json args;
        const char* error;
    } cases[] = {
        {json::parse(R"([1, 1, "n", 0, [], [], []])"), "argument 1 must be a text"},
        {json::parse(R"(["en", "1", "n", 0, [], [], []])"), "argument 2 must be an integer"},
        {json::parse(R"(["en", 1.5, "n", 0, [], [], []])"), "argument 2 must be an integer"},
        {json::parse(R"(["en", 1, true, 0, [], [], []])"), "argument 3 must be a text"},
        {json::parse(R"(["en", 1, "x", 0, [], [], []])"), "safe mode must be y or n"},
        {json::parse(R"(["en", 1, "n", 0, 5, [], []])"), "argument 5 must be a list"},
        {json::parse(R"(["en", 1, "n", 0, ["a"], [], []])"), "argument 5 must hold integers"},
        {json::parse(R"(["en", 1, "n", 0, [], [], 3])"), "argument 7 must be a list"},
        {json::parse(R"(["en", 1, "n", 0, [], []])"), "expected at least 7 arguments"},
        {json::parse(R"({"lan": "en"})"), "expected at least 1 arguments"},
        {json::array({"en\xFF", 1, "n", 0, json::array(), json::array(), json::array()}), "argument 1 is not UTF-8"},
        {json::array({"en", 1, "n", 0, json::array(), std::vector<int>(BatchRequest::MAX_IDS + 1, 1), json::array()}),
         "argument 6 is too long"},
    };
    for (const auto& c : cases) {
        // One case holds the byte 0xFF, on which a default dump would throw, so bad bytes are
        // replaced; the cut to 80 keeps the over-long list readable.
        SCOPED_TRACE(c.args.dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 80));
        std::string error;
        EXPECT_FALSE(BatchRequest::read(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
