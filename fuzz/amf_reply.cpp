// Reply decoder on hostile bytes: it must end in a packet or an AmfError,
// and what it decodes must survive being written and read again.
#include <cstddef>
#include <cstdint>

#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/AmfPacket.h"

using namespace platform::amf;

namespace {
// The inputs are small; a small budget reaches the same limits sooner.
AmfLimits limits() {
    AmfLimits l;
    l.maxCost = 2u << 20;
    return l;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AmfPacket packet;
    try {
        packet = decodePacket({data, size}, limits());
    } catch (const AmfError&) {
        return 0;
    }
    for (const auto& m : packet.messages) (void)m.body.dump();
    for (const auto& h : packet.headers) (void)h.value.dump();

    std::vector<std::uint8_t> again;
    try {
        again = encodeReply(packet);
    } catch (const AmfError&) {
        return 0;  // a value the writer cannot hold (too long for the envelope)
    }
    try {
        auto back = decodePacket(again, limits());
        if (back.messages.size() != packet.messages.size()) __builtin_trap();
        for (std::size_t i = 0; i < back.messages.size(); ++i)
            if (back.messages[i].body != packet.messages[i].body || back.messages[i].target != packet.messages[i].target)
                __builtin_trap();
    } catch (const AmfError&) {
        // Re-reading may meet a limit the first read did not (copies written out in full).
    }
    return 0;
}
