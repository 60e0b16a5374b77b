/*
 * Writes and reads the AMF envelope: a version, counted headers, then counted messages, each value
 * preceded by its byte length. Both encoders share encode() and differ only in the function that
 * turns a message body into bytes. decodePacket() walks the same layout with one reader and one
 * budget, so the limits cover the packet as a whole and not each value. peekFirstMessage() uses
 * the stated lengths to step over header values without decoding them.
 */
#include "platform/net/amf/AmfPacket.h"

#include "platform/net/amf/Amf0Reader.h"
#include "platform/net/amf/Amf3Writer.h"
#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/ByteReader.h"

namespace platform::amf {

namespace {
// As a stated length it means the writer did not know the size, so putBody refuses a real body
// that long.
constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;

void putU16(std::vector<std::uint8_t>& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putU32(std::vector<std::uint8_t>& out, std::size_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putString(std::vector<std::uint8_t>& out, const std::string& s) {
    if (s.size() > 0xFFFF) throw AmfError("envelope text too long");
    putU16(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// The body is built in its own buffer first because its length goes ahead of it: an AMF3 null
// behind the switch marker is 00 00 00 02 11 01.
void putBody(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& body) {
    if (body.size() >= kUnknownLength) throw AmfError("body too long");
    putU32(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

// 0x11 is the AMF0 marker that switches to AMF3. Each call has a new Amf3Writer, so its reference
// tables cover this one value.
std::vector<std::uint8_t> switched(const nlohmann::json& v, bool refs) {
    std::vector<std::uint8_t> b{0x11};
    Amf3Writer(b, refs).write(v);
    return b;
}

template <class BodyFn>
std::vector<std::uint8_t> encode(const AmfPacket& p, BodyFn body) {
    std::vector<std::uint8_t> out;
    putU16(out, p.version);
    putU16(out, p.headers.size());
    for (const auto& h : p.headers) {
        putString(out, h.name);
        out.push_back(h.mustUnderstand ? 1 : 0);
        // Header values are written without references, whatever the caller chose for the bodies.
        putBody(out, switched(h.value, false));
    }
    putU16(out, p.messages.size());
    for (const auto& m : p.messages) {
        putString(out, m.target);
        putString(out, m.response);
        putBody(out, body(m.body));
    }
    return out;
}

std::string envelopeString(ByteReader& in) {
    std::size_t len = in.u16();
    return in.text(len, MalformedText::Repair);
}

// Decodes one header or body value within its stated length.
nlohmann::json framedValue(ByteReader& in, DecodeBudget& budget) {
    auto length = in.u32();
    auto start = in.position();
    // Fails on a length beyond the data before any decoding work is done.
    if (length != kUnknownLength) in.require(length);
    Amf0Reader reader(in, budget);
    auto v = reader.read();
    if (length != kUnknownLength) {
        auto used = in.position() - start;
        // Checked before the subtraction below, which would wrap round. With a stated length of 10
        // and 7 bytes used, the last 3 are skipped so that the next field starts in the right
        // place.
        if (used > length) throw AmfError("value runs past its stated length");
        in.skip(length - used);
    }
    return v;
}
}  // namespace

std::vector<std::uint8_t> encodeRequest(const AmfPacket& packet) {
    return encode(packet, [](const nlohmann::json& args) {
        // 0x0A is the AMF0 strict array marker, followed by a four-byte count. The arguments [5]
        // become 0A 00 00 00 01 11 04 05.
        std::vector<std::uint8_t> b{0x0A};
        const bool isList = args.is_array();
        // A body that is not an array is sent as an empty argument list; its value is dropped.
        putU32(b, isList ? args.size() : 0);
        if (isList)
            for (const auto& a : args) {
                auto s = switched(a, false);
                b.insert(b.end(), s.begin(), s.end());
            }
        return b;
    });
}

std::vector<std::uint8_t> encodeReply(const AmfPacket& packet, bool useReferences) {
    return encode(packet, [useReferences](const nlohmann::json& v) { return switched(v, useReferences); });
}

AmfPacket decodePacket(std::span<const std::uint8_t> bytes, const AmfLimits& limits) {
    // Refused before anything is read or allocated from the bytes.
    if (bytes.size() > limits.maxBytes) throw AmfError("packet over the size limit");
    ByteReader in(bytes);
    DecodeBudget budget(limits);
    AmfPacket p;
    p.version = in.u16();
    if (p.version != 0 && p.version != 3) throw AmfError("unsupported AMF version " + std::to_string(p.version));
    std::size_t headers = in.u16();
    // Bounds the loop by the limit, not by the sender's count, which could be up to 65535.
    if (headers > limits.maxMessages) throw AmfError("too many headers");
    for (std::size_t i = 0; i < headers; ++i) {
        AmfHeader h;
        h.name = envelopeString(in);
        h.mustUnderstand = in.u8() != 0;
        h.value = framedValue(in, budget);
        p.headers.push_back(std::move(h));
    }
    std::size_t messages = in.u16();
    if (messages > limits.maxMessages) throw AmfError("too many messages");
    for (std::size_t i = 0; i < messages; ++i) {
        AmfMessage m;
        m.target = envelopeString(in);
        m.response = envelopeString(in);
        m.body = framedValue(in, budget);
        p.messages.push_back(std::move(m));
    }
    return p;
}

// Any truncation, an unknown header length or a message count of zero gives nullopt instead of a
// throw. The version is not checked, and the body of the result stays null.
std::optional<AmfMessage> peekFirstMessage(std::span<const std::uint8_t> bytes) {
    try {
        ByteReader in(bytes);
        in.u16();
        std::size_t headers = in.u16();
        for (std::size_t i = 0; i < headers; ++i) {
            in.skip(in.u16());
            in.u8();
            auto length = in.u32();
            if (length == kUnknownLength) return std::nullopt;  // cannot skip it unread
            in.skip(length);
        }
        if (in.u16() == 0) return std::nullopt;
        AmfMessage m;
        m.target = envelopeString(in);
        m.response = envelopeString(in);
        return m;
    } catch (const AmfError&) {
        return std::nullopt;
    }
}

}  // namespace platform::amf
