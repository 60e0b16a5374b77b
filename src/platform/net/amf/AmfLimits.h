#pragma once

#include <cstddef>

namespace platform::amf {

// Bounds for decoding bytes from outside. The cost budget is a rough count
// of bytes the decoded values take, references included, so a small packet
// that refers to one big object many times cannot blow up in memory.
struct AmfLimits {
    std::size_t maxBytes = 4u << 20;   // whole packet (a full riddle batch is far less)
    int maxDepth = 64;                 // nested containers
    std::size_t maxCost = 32u << 20;   // decoded size estimate
    std::size_t maxMessages = 64;      // messages (and headers) per packet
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
