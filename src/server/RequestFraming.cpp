/*
 * Finds the end of the first HTTP request in a growing buffer. It looks for the blank line, walks
 * the header lines for the few that affect framing, then adds the body's length. The caller keeps
 * `scanned` between calls on the same buffer, and calls again with more bytes while the state is
 * Incomplete.
 */
#include "server/RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace server {

namespace {

// Only `a` is lowered, so `b` must be given in lower case.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Digits only; nullopt for anything else or a number past `max`.
std::optional<std::size_t> length(std::string_view s, std::size_t max, bool& tooLarge) {
    if (s.empty()) return std::nullopt;
    std::size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::size_t>(c - '0');
        // Checked after each digit, so a long run of digits stops early instead of overflowing.
        if (v > max) {
            tooLarge = true;
            return std::nullopt;
        }
    }
    return v;
}

RequestFraming refused(int status) {
    RequestFraming f;
    f.state = RequestFraming::State::Refused;
    f.status = status;
    return f;
}

}  // namespace

RequestFraming RequestFraming::of(std::string_view bytes, std::size_t maxBody, std::size_t& scanned) {
    // The blank line may be split between two reads, so the search backs up three bytes: 100
    // scanned bytes resume at 97.
    const std::size_t from = scanned > 3 ? scanned - 3 : 0;
    const auto end = bytes.find("\r\n\r\n", from);
    if (end == std::string_view::npos) {
        scanned = bytes.size();
        if (bytes.size() > kMaxHeaderBytes) return refused(431);
        return {};
    }
    // Later calls, made while the body arrives, find the blank line again at once.
    scanned = end;
    const std::size_t headerSize = end + 4;
    if (headerSize > kMaxHeaderBytes) return refused(431);

    RequestFraming f;
    f.headerDone = true;
    std::optional<std::size_t> bodySize;
    // Past the request line, one header a line.
    std::size_t at = bytes.find("\r\n");
    // With no header lines the request line's own break is at `end` and the loop is skipped.
    while (at < end) {
        at += 2;
        const auto lineEnd = bytes.find("\r\n", at);
        const auto line = bytes.substr(at, lineEnd - at);
        at = lineEnd;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const auto name = line.substr(0, colon);
        const auto value = trimmed(line.substr(colon + 1));
        if (sameName(name, "content-length")) {
            bool tooLarge = false;
            const auto n = length(value, maxBody, tooLarge);
            if (tooLarge) return refused(413);
            // A repeated length is accepted only when it agrees with the first.
            if (!n || (bodySize && *bodySize != *n)) return refused(400);
            bodySize = n;
        } else if (sameName(name, "transfer-encoding")) {
            // A body framed in chunks is not taken: the game sends its length.
            if (!sameName(value, "identity")) return refused(411);
        } else if (sameName(name, "expect")) {
            f.expectsContinue = sameName(value, "100-continue");
        }
    }
    // No length means no body. A 200-byte header with a length of 50 completes at 250; bytes
    // beyond that are left out of `size`.
    const std::size_t total = headerSize + bodySize.value_or(0);
    if (bytes.size() >= total) {
        f.state = State::Complete;
        f.size = total;
    }
    return f;
}

}  // namespace server
