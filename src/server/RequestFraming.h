#pragma once

#include <cstddef>
#include <string_view>

namespace server {

// Where one HTTP request ends in the bytes a connection has sent so far, so
// the server can gather a whole request before a worker takes it. Only the
// framing is judged here (the header's end, Content-Length); the request
// itself is read by the HTTP library.
struct RequestFraming {
    static constexpr std::size_t kMaxHeaderBytes = 16u << 10;

    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    std::size_t size = 0;          // Complete: the request's bytes, header and body
    int status = 0;                // Refused: the status to answer with
    bool headerDone = false;       // the header is all there (the body may not be)
    bool expectsContinue = false;  // the client waits for "100 Continue" before its body

    // `scanned` is how far an earlier call looked for the header's end; it is
    // moved on, so a header that arrives a byte at a time is searched once.
    static RequestFraming of(std::string_view bytes, std::size_t maxBody, std::size_t& scanned);
};

}  // namespace server
