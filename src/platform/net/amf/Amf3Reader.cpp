/*
 * Decodes AMF3 from a byte cursor into JSON by recursion: value() reads a marker, returns simple
 * values itself and sends the rest through referencable() to body(), which picks the decoder.
 * Strings, traits and complex values are numbered as they arrive, so later data can name them by
 * index. A reference to a complex value decodes its body again from the old position with
 * replaying_ raised, which keeps the tables from growing twice. Sizes go to the shared budget and,
 * as cost or own, up to the caller.
 */
#include "platform/net/amf/Amf3Reader.h"

#include <cmath>
#include <optional>

#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/ObjectTable.h"

namespace platform::amf {

namespace {
enum Marker : std::uint8_t {
    Undefined = 0x00, Null = 0x01, False = 0x02, True = 0x03, Integer = 0x04, Double = 0x05,
    String = 0x06, XmlDoc = 0x07, Date = 0x08, Array = 0x09, Object = 0x0A, Xml = 0x0B,
    ByteArray = 0x0C, VectorInt = 0x0D, VectorUint = 0x0E, VectorDouble = 0x0F, VectorObject = 0x10,
    Dictionary = 0x11,
};

// Externalizable classes whose body is one AMF3 value (Flex collections).
bool wrapsOneValue(const std::string& cls) {
    return cls == "flex.messaging.io.ArrayCollection" || cls == "flex.messaging.io.ObjectProxy" ||
           cls == "mx.collections.ArrayCollection" || cls == "mx.utils.ObjectProxy";
}
}  // namespace

nlohmann::json numberToJson(double d) {
    // Infinity and NaN go first, since casting them to an integer is undefined. Up to 2^53 a
    // double holds each whole number exactly, so 3.0 becomes 3, while 1e300 stays a double.
    if (!std::isfinite(d)) return nullptr;
    if (d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0) return static_cast<std::int64_t>(d);
    return d;
}

// Takes 7 bits from each of up to three bytes while the high bit is set, then all 8 of a fourth:
// 21 + 8 = 29 bits. The bytes 0x81 0x00 give (1 << 7) | 0 = 128.
std::uint32_t Amf3Reader::u29() {
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        auto b = in_->u8();
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return (v << 8) | in_->u8();
}

std::string Amf3Reader::string(std::size_t& cost) {
    auto u = u29();
    // A clear low bit marks a reference: 4 is string 2, while 7 starts a new string of 3 bytes.
    if (!(u & 1)) {
        auto i = u >> 1;
        if (i >= strings_.size()) throw AmfError("bad string reference");
        budget_.charge(kValueCost + strings_[i].size());
        cost += kValueCost + strings_[i].size();
        return textOf(strings_[i], budget_.limits().malformedText);
    }
    std::size_t len = u >> 1;
    // The empty string takes no table entry; storing it would shift the index of each later
    // string.
    if (len == 0) return {};
    in_->require(len);
    budget_.charge(kValueCost + 2 * len);
    cost += kValueCost + len;
    auto raw = in_->take(len);
    if (!replaying_) strings_.push_back(raw);
    return textOf(raw, budget_.limits().malformedText);
}

namespace {
// Containers count as a level of nesting.
bool nests(std::uint8_t marker) {
    return marker == Array || marker == Object || marker == Dictionary || (marker >= VectorInt && marker <= VectorObject);
}
}  // namespace

nlohmann::json Amf3Reader::referencable(std::uint8_t marker, std::size_t& cost) {
    auto u = u29();
    if (!(u & 1)) {
        const auto i = u >> 1;
        if (i >= objects_.size()) throw AmfError("bad object reference");
        const Slot slot = objects_[i];
        // Because unfinished values are refused here, a finished one refers only to values
        // finished before it, so reading it again must come to an end.
        if (!slot.done) throw AmfError("reference to an object still being decoded");
        ByteReader again = in_->at(slot.position);
        ByteReader* here = in_;
        in_ = &again;
        ++replaying_;
        // Puts the cursor and the count back even when body() throws; on success, reading goes on
        // just after the reference.
        struct Restore {
            Amf3Reader& r;
            ByteReader* in;
            ~Restore() {
                r.in_ = in;
                --r.replaying_;
            }
        } restore{*this, here};
        std::optional<DepthGuard> depth;
        if (nests(slot.marker)) depth.emplace(budget_);
        std::size_t own = kValueCost;
        nlohmann::json out = body(slot.marker, slot.u, own);
        cost += own;
        return out;
    }
    std::optional<DepthGuard> depth;
    if (nests(marker)) depth.emplace(budget_);
    std::size_t own = kValueCost;
    // An index, not a C++ reference, because nested values append to objects_ and can move its
    // slots.
    std::size_t index = objects_.size();
    if (!replaying_) {
        budget_.charge(kValueCost);
        objects_.push_back({marker, u, in_->position(), false});
    }
    nlohmann::json out = body(marker, u, own);
    if (!replaying_) objects_[index].done = true;
    cost += own;
    return out;
}

nlohmann::json Amf3Reader::body(std::uint8_t marker, std::uint32_t u, std::size_t& own) {
    switch (marker) {
        case XmlDoc:
        case Xml:
            return text(u, own);
        case Date:
            return numberToJson(in_->f64());
        case Array:
            return array(u, own);
        case Object:
            return object(u, own);
        case ByteArray:
            return bytes(u, own);
        case Dictionary:
            return dictionary(u, own);
        default:
            return vector(marker, u, own);
    }
}

nlohmann::json Amf3Reader::value(std::size_t& cost) {
    auto marker = in_->u8();
    budget_.charge(kValueCost);
    cost += kValueCost;
    switch (marker) {
        case Undefined:
        case Null:
            return nullptr;
        case False:
            return false;
        case True:
            return true;
        case Integer: {
            auto u = u29();
            // Bit 28 is the sign of the 29-bit number: 0x1FFFFFFF is 536870911 - 536870912 = -1.
            std::int32_t v = (u & 0x10000000) ? static_cast<std::int32_t>(u) - 0x20000000 : static_cast<std::int32_t>(u);
            return v;
        }
        case Double:
            return numberToJson(in_->f64());
        case String:
            return string(cost);
        case XmlDoc:
        case Xml:
        case Date:
        case Array:
        case Object:
        case ByteArray:
        case VectorInt:
        case VectorUint:
        case VectorDouble:
        case VectorObject:
        case Dictionary:
            return referencable(marker, cost);
        default:
            throw AmfError("unknown AMF3 type " + std::to_string(marker));
    }
}

nlohmann::json Amf3Reader::array(std::uint32_t u, std::size_t& own) {
    std::uint32_t dense = u >> 1;
    nlohmann::json assoc = nlohmann::json::object();
    for (;;) {
        auto key = string(own);
        if (key.empty()) break;
        assoc[key] = value(own);
    }
    nlohmann::json items = nlohmann::json::array();
    // No reserve from the count: each element needs bytes that may not be there.
    for (std::uint32_t i = 0; i < dense; ++i) items.push_back(value(own));

    // One named entry turns the whole array into an object: two dense items next to the name "a"
    // give the keys "a", "0" and "1". A dense item replaces a named entry with the same key.
    if (assoc.empty()) return items;
    for (std::size_t i = 0; i < items.size(); ++i) assoc[std::to_string(i)] = std::move(items[i]);
    return assoc;
}

nlohmann::json Amf3Reader::object(std::uint32_t u, std::size_t& own) {
    std::shared_ptr<const Traits> traits;
    // The low bits are flags: 0x2B brings new traits (2), is not externalizable (4), is dynamic
    // (8) and has 0x2B >> 4 = 2 sealed members.
    if (!(u & 2)) {
        auto i = u >> 2;
        if (i >= traits_.size()) throw AmfError("bad traits reference");
        traits = traits_[i];
    } else {
        auto t = std::make_shared<Traits>();
        if (u & 4) {
            t->externalizable = true;
            t->className = string(own);
        } else {
            t->dynamic = (u & 8) != 0;
            std::uint32_t sealed = u >> 4;
            t->className = string(own);
            for (std::uint32_t i = 0; i < sealed; ++i) t->members.push_back(string(own));
        }
        traits = t;
        if (!replaying_) traits_.push_back(traits);
    }

    if (traits->externalizable) {
        if (!wrapsOneValue(traits->className))
            throw AmfError("cannot read externalizable class \"" + traits->className + "\"");
        return value(own);
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& name : traits->members) {
        // With a traits reference the names take no input, yet each JSON object stores its own
        // copies, so they are charged per object.
        budget_.charge(name.size());
        own += name.size();
        out[name] = value(own);
    }
    if (traits->dynamic) {
        for (;;) {
            auto key = string(own);
            if (key.empty()) break;
            out[key] = value(own);
        }
    }
    return out;
}

nlohmann::json Amf3Reader::text(std::uint32_t u, std::size_t& own) {
    std::size_t len = u >> 1;
    in_->require(len);
    own += len;
    // own comes in with the base cost from referencable(), so the charge covers that and the text.
    budget_.charge(own);
    return in_->text(len, budget_.limits().malformedText);
}

nlohmann::json Amf3Reader::bytes(std::uint32_t u, std::size_t& own) {
    std::size_t len = u >> 1;
    auto span = in_->take(len);
    own += len;
    budget_.charge(own);
    return nlohmann::json::binary(std::vector<std::uint8_t>(span.begin(), span.end()));
}

nlohmann::json Amf3Reader::vector(std::uint8_t marker, std::uint32_t u, std::size_t& own) {
    std::uint32_t count = u >> 1;
    in_->u8();  // fixed-length flag
    nlohmann::json out = nlohmann::json::array();
    if (marker == VectorObject) {
        // Read though unused: it moves the cursor on and may add a string that later references
        // count.
        string(own);  // element type name
        for (std::uint32_t i = 0; i < count; ++i) out.push_back(value(own));
        return out;
    }
    std::size_t width = marker == VectorDouble ? 8 : 4;
    // These numbers have no markers and bypass value(), so the block is checked and charged as a
    // whole: 10 doubles need 80 bytes before the loop starts.
    in_->require(static_cast<std::size_t>(count) * width);
    budget_.charge(static_cast<std::size_t>(count) * kValueCost);
    own += static_cast<std::size_t>(count) * kValueCost;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (marker == VectorInt)
            out.push_back(static_cast<std::int32_t>(in_->u32()));
        else if (marker == VectorUint)
            out.push_back(in_->u32());
        else
            out.push_back(numberToJson(in_->f64()));
    }
    return out;
}

nlohmann::json Amf3Reader::dictionary(std::uint32_t u, std::size_t& own) {
    std::uint32_t count = u >> 1;
    in_->u8();  // weak-keys flag
    nlohmann::json out = nlohmann::json::object();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto key = value(own);
        // JSON keys are texts: numbers and the like are written out, containers refused.
        if (key.is_structured() || key.is_binary()) throw AmfError("dictionary key that is not a simple value");
        // dump() writes 5 as "5" and null as "null", so the number 5 and the text "5" share one
        // key and the later value stays.
        std::string name = key.is_string() ? key.get<std::string>() : key.dump();
        budget_.charge(name.size());
        own += name.size();
        out[name] = value(own);
    }
    return out;
}

}  // namespace platform::amf
