/*
 * Feeds raw request bytes to RequestFraming::of and checks its verdict: incomplete, complete with
 * a byte count, or refused with an HTTP status. A table gives it whole inputs in one call each,
 * and a second test grows one request byte by byte while carrying the same scan position from call
 * to call. Both pass 100 as the body cap.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/RequestFraming.h"

using server::RequestFraming;
using State = RequestFraming::State;

TEST(RequestFramingTest, FindsWhereARequestEnds) {
    const std::string head = "POST /g HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        State state;
        std::size_t size;  // Complete: the request's bytes; Refused: the status
    } cases[] = {
        {"header still arriving", head, State::Incomplete, 0},
        {"no body", "GET / HTTP/1.1\r\n\r\n", State::Complete, 18},
        {"whole body", head + "Content-Length: 3\r\n\r\nabc", State::Complete, head.size() + 24},
        {"the next request behind it", head + "Content-Length: 3\r\n\r\nabcGET", State::Complete, head.size() + 24},
        {"body short", head + "Content-Length: 4\r\n\r\nabc", State::Incomplete, 0},
        {"any case, spaces", head + "content-LENGTH:   3 \r\n\r\nabc", State::Complete, head.size() + 27},
        {"same length twice", head + "Content-Length: 1\r\nContent-Length: 1\r\n\r\na", State::Complete, head.size() + 41},
        {"over the cap", head + "Content-Length: 101\r\n\r\n", State::Refused, 413},
        {"far over the cap", head + "Content-Length: 99999999999999999999999\r\n\r\n", State::Refused, 413},
        {"not a number", head + "Content-Length: -1\r\n\r\n", State::Refused, 400},
        {"empty length", head + "Content-Length:\r\n\r\n", State::Refused, 400},
        {"lengths differ", head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", State::Refused, 400},
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\n", State::Refused, 411},
        {"header too large", head + std::string(RequestFraming::kMaxHeaderBytes, 'h'), State::Refused, 431},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new scan position: the value belongs to one growing buffer, and one
        // left by a longer row could point past the end of this one.
        std::size_t scanned = 0;
        const auto f = RequestFraming::of(c.bytes, 100, scanned);
        EXPECT_EQ(f.state, c.state);
        // Incomplete rows carry 0 in size, which is not compared.
        if (c.state == State::Complete) {
            EXPECT_EQ(f.size, c.size);
        } else if (c.state == State::Refused) {
            EXPECT_EQ(f.status, static_cast<int>(c.size));
        }
    }
}

TEST(RequestFramingTest, AHeaderArrivingAByteAtATimeIsFoundOnce) {
    const std::string request = "POST /g HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nok";
    std::size_t scanned = 0;
    // The blank line counts as header, so here it ends at byte 61 of 63. Lengths 61 and 62 must
    // report headerDone and expectsContinue while the state stays Incomplete, because the body is
    // still short.
    const auto headEnd = request.find("\r\n\r\n") + 4;
    for (std::size_t n = 1; n < request.size(); ++n) {
        const auto f = RequestFraming::of(std::string_view(request).substr(0, n), 100, scanned);
        EXPECT_EQ(f.state, State::Incomplete) << n;
        EXPECT_EQ(f.headerDone, n >= headEnd) << n;
        EXPECT_EQ(f.expectsContinue, n >= headEnd) << n;
        EXPECT_LE(scanned, n);
    }
    const auto f = RequestFraming::of(request, 100, scanned);
    EXPECT_EQ(f.state, State::Complete);
    EXPECT_EQ(f.size, request.size());
}
