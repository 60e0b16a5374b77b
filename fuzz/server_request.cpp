// The server's request path on hostile bytes: every input gets an answer,
// and an AMF answer always reads back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/AmfPacket.h"
#include "server/GameStore.h"
#include "server/Gateway.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<server::GameStore> store = [] {
        std::string error;
        return server::GameStore::open(":memory:", error);
    }();
    if (!store) __builtin_trap();
    static server::Gateway gateway(*store, 64 * 1024);

    auto reply = gateway.handle(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reply.status == 200) {
        try {
            // One answer per message; a packet without messages gets an empty one.
            (void)platform::amf::decodePacket({reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size()});
        } catch (const platform::amf::AmfError&) {
            __builtin_trap();
        }
    } else if (reply.status != 400 && reply.status != 413 && reply.status != 500) {
        __builtin_trap();
    }
    return 0;
}
