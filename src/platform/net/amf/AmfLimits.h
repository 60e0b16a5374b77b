#pragma once

#include <cstddef>

namespace platform::amf {

// What the readers make of text that is not well-formed UTF-8: each bad byte
// as U+FFFD, so it can always go into JSON, or the bytes as they came, for a
// reader that judges them itself (such text must not be dumped as JSON).
enum class MalformedText { Repair, Keep };

// Bounds for decoding bytes from outside, and how their text is taken. The cost budget is a rough count
// of bytes the decoded values take, references included, so a small packet
// that refers to one big object many times cannot blow up in memory.
struct AmfLimits {
    std::size_t maxBytes = 4u << 20;   // whole packet (a full riddle batch is far less)
    int maxDepth = 64;                 // nested containers
    std::size_t maxCost = 32u << 20;   // decoded size estimate
    std::size_t maxMessages = 64;      // messages (and headers) per packet
    MalformedText malformedText = MalformedText::Repair;
};

// Shared by the AMF0 and AMF3 readers of one packet.
class DecodeBudget {
public:
    explicit DecodeBudget(const AmfLimits& limits) : limits_(limits) {}

    const AmfLimits& limits() const { return limits_; }
    void charge(std::size_t cost);
    void enter();
    void leave() { --depth_; }

private:
    AmfLimits limits_;
    std::size_t spent_ = 0;
    int depth_ = 0;
};

// Keeps the depth count right on every exit path.
class DepthGuard {
public:
    explicit DepthGuard(DecodeBudget& b) : b_(b) { b_.enter(); }
    ~DepthGuard() { b_.leave(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    DecodeBudget& b_;
};

}  // namespace platform::amf
