#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/amf/AmfLimits.h"

namespace platform::amf {

struct AmfHeader {
    std::string name;
    bool mustUnderstand = false;
    nlohmann::json value;
};

// One remoting message. Requests: target "Service/method", response "/n",
// body the argument list. Replies: target "/n/onResult" or "/n/onStatus".
struct AmfMessage {
    std::string target;
    std::string response;
    nlohmann::json body;
};

struct AmfPacket {
    std::uint16_t version = 3;
    std::vector<AmfHeader> headers;
    std::vector<AmfMessage> messages;
};

// Request: each body (a JSON array) is written as an AMF0 strict array whose
// elements are each switched to AMF3; no references are used.
std::vector<std::uint8_t> encodeRequest(const AmfPacket& packet);
// Reply: each body is one AMF3 value behind the switch marker.
std::vector<std::uint8_t> encodeReply(const AmfPacket& packet, bool useReferences = true);

// Reads a whole packet (request or reply); throws AmfError. Versions 0 and
// 3 only; header values are decoded (to frame them) and kept; a length of
// 0xFFFFFFFF means "unknown".
AmfPacket decodePacket(std::span<const std::uint8_t> bytes, const AmfLimits& limits = {});

// Target and response of the first message, without decoding any value
// (to answer a request that is too large or unreadable past its envelope).
std::optional<AmfMessage> peekFirstMessage(std::span<const std::uint8_t> bytes);

}  // namespace platform::amf
