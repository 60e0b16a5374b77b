/*
 * Turns one AMF0 value into JSON by recursion: read() calls value(), which takes a marker byte and
 * either decodes a simple value or calls itself for each member or element. Two counts run
 * alongside: the budget, charged as decoding goes on, and a cost passed up by reference, from
 * which the object table gets each container's size. Marker 0x11 leaves one value to the AMF3
 * reader, on the same input.
 */
#include "platform/net/amf/Amf0Reader.h"

#include "platform/net/amf/AmfError.h"

namespace platform::amf {

namespace {
enum Marker : std::uint8_t {
    Number = 0x00, Boolean = 0x01, String = 0x02, Object = 0x03, MovieClip = 0x04, Null = 0x05,
    Undefined = 0x06, Reference = 0x07, EcmaArray = 0x08, ObjectEnd = 0x09, StrictArray = 0x0A,
    Date = 0x0B, LongString = 0x0C, Unsupported = 0x0D, RecordSet = 0x0E, XmlDoc = 0x0F,
    TypedObject = 0x10, AvmPlus = 0x11,
};
}  // namespace

nlohmann::json Amf0Reader::read() {
    std::size_t cost = 0;
    return value(cost);
}

std::string Amf0Reader::shortString(std::size_t& cost) {
    std::size_t len = in_.u16();
    budget_.charge(len);
    cost += len;
    return in_.text(len, budget_.limits().malformedText);
}

std::string Amf0Reader::longString(std::size_t& cost) {
    std::size_t len = in_.u32();
    // A 32-bit length can claim far more than the input holds, so it is checked before the budget
    // is charged.
    in_.require(len);
    budget_.charge(len);
    cost += len;
    return in_.text(len, budget_.limits().malformedText);
}

void Amf0Reader::members(nlohmann::json& out, std::size_t& cost) {
    for (;;) {
        auto key = shortString(cost);
        // An empty name must have the end marker right after it. A repeated name keeps its last
        // value.
        if (key.empty()) {
            if (in_.u8() != ObjectEnd) throw AmfError("object without its end marker");
            return;
        }
        out[key] = value(cost);
    }
}

nlohmann::json Amf0Reader::value(std::size_t& cost) {
    auto marker = in_.u8();
    cost += kValueCost;
    budget_.charge(kValueCost);
    switch (marker) {
        case Number:
            return numberToJson(in_.f64());
        case Boolean:
            return in_.u8() != 0;
        case String:
            return shortString(cost);
        case LongString:
        case XmlDoc:
            return longString(cost);
        case Null:
        case Undefined:
        case Unsupported:
            return nullptr;
        case Date: {
            auto ms = in_.f64();
            in_.u16();  // time zone, unused by the format
            return numberToJson(ms);
        }
        case Reference:
            return objects_.refer(in_.u16(), cost);
        case Object:
        case TypedObject:
        case EcmaArray: {
            DepthGuard depth(budget_);
            std::size_t own = kValueCost;
            // The slot is opened before anything nested is read, so outer objects come ahead of
            // inner ones. own holds this object's size alone, for close(), and then joins the
            // caller's cost.
            auto slot = objects_.open();
            if (marker == TypedObject) shortString(own);  // class name
            if (marker == EcmaArray) in_.u32();           // count: a hint only
            nlohmann::json out = nlohmann::json::object();
            members(out, own);
            objects_.close(slot, out, own);
            cost += own;
            return out;
        }
        case StrictArray: {
            DepthGuard depth(budget_);
            std::size_t own = kValueCost;
            auto slot = objects_.open();
            auto count = in_.u32();
            nlohmann::json out = nlohmann::json::array();
            // No space is set aside for the elements, as count is unchecked.
            for (std::uint32_t i = 0; i < count; ++i) out.push_back(value(own));
            objects_.close(slot, out, own);
            cost += own;
            return out;
        }
        case AvmPlus:
            return amf3_.read(cost);
        case MovieClip:
        case RecordSet:
        case ObjectEnd:
        default:
            throw AmfError("unexpected AMF0 type " + std::to_string(marker));
    }
}

}  // namespace platform::amf
