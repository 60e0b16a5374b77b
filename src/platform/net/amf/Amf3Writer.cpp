/*
 * Turns a JSON value into AMF3 bytes by recursive descent, appending to a buffer the caller owns.
 * write() emits a type marker and its payload and calls itself for elements and member values,
 * with string(), number() and writeU29() for the shared pieces. The string and member-list tables
 * number their entries as a reader will by counting the same inline items, so bytes and table
 * updates must stay in the same order. A throw leaves the bytes written so far in the buffer.
 */
#include "platform/net/amf/Amf3Writer.h"

#include <bit>

#include "platform/net/amf/AmfError.h"

namespace platform::amf {

// The first three bytes carry seven bits each, high bits first, with 0x80 meaning more follow; a
// fourth byte carries a full eight. So 300 becomes 82 2C, and 0x200000 becomes 80 C0 80 00.
void Amf3Writer::writeU29(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Keeping 29 bits gives a negative integer its two's complement form of that width: -1 becomes
    // 0x1FFFFFFF and goes out as FF FF FF FF.
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
        out.push_back(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        out.push_back(static_cast<std::uint8_t>((v >> 7) | 0x80));
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        out.push_back(static_cast<std::uint8_t>((v >> 14) | 0x80));
        out.push_back(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else {
        out.push_back(static_cast<std::uint8_t>((v >> 22) | 0x80));
        out.push_back(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
}

void Amf3Writer::string(const std::string& s) {
    // AMF3 gives the empty string no table place, so this must return before the count moves.
    if (s.empty()) {
        out_.push_back(0x01);
        return;
    }
    if (refs_ && s.size() <= kMaxReferencedString) {
        auto it = strings_.find(s);
        if (it != strings_.end()) {
            writeU29(out_, it->second << 1);
            return;
        }
        strings_.emplace(s, stringCount_);
    }
    // Strings too long to be stored are counted too: after "a", a 300-byte string and "b" the
    // places are 0, 1 and 2, so a second "b" goes out as 2 << 1 = 4.
    ++stringCount_;
    // The longest length allowed, shifted and with the inline bit set, is 0x1FFFFFFF, the most
    // writeU29 can hold.
    if (s.size() > 0x0FFFFFFF) throw AmfError("string too long for AMF3");
    writeU29(out_, static_cast<std::uint32_t>(s.size() << 1) | 1);
    out_.insert(out_.end(), s.begin(), s.end());
}

void Amf3Writer::number(double d) {
    out_.push_back(0x05);
    auto bits = std::bit_cast<std::uint64_t>(d);
    // High byte first: 1.0 goes out as 3F F0 and six zero bytes.
    for (int i = 7; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Amf3Writer::write(const nlohmann::json& v) {
    if (++depth_ > 256) throw AmfError("value nested too deep to write");
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth_};

    switch (v.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            out_.push_back(0x01);
            break;
        case nlohmann::json::value_t::boolean:
            out_.push_back(v.get<bool>() ? 0x03 : 0x02);
            break;
        case nlohmann::json::value_t::number_integer: {
            auto i = v.get<std::int64_t>();
            // 268435455 still goes out as an integer; 268435456 becomes a double.
            if (i >= kIntMin && i <= kIntMax) {
                out_.push_back(0x04);
                writeU29(out_, static_cast<std::uint32_t>(i));
            } else {
                number(static_cast<double>(i));
            }
            break;
        }
        case nlohmann::json::value_t::number_unsigned: {
            auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(kIntMax)) {
                out_.push_back(0x04);
                writeU29(out_, static_cast<std::uint32_t>(u));
            } else {
                number(static_cast<double>(u));
            }
            break;
        }
        case nlohmann::json::value_t::number_float:
            number(v.get<double>());
            break;
        case nlohmann::json::value_t::string:
            out_.push_back(0x06);
            string(v.get_ref<const std::string&>());
            break;
        case nlohmann::json::value_t::array:
            out_.push_back(0x09);
            if (v.size() > 0x0FFFFFFF) throw AmfError("array too long for AMF3");
            writeU29(out_, static_cast<std::uint32_t>(v.size() << 1) | 1);
            out_.push_back(0x01);  // no associative part
            for (const auto& e : v) write(e);
            break;
        case nlohmann::json::value_t::object: {
            out_.push_back(0x0A);
            std::vector<std::string> names;
            for (auto it = v.begin(); it != v.end(); ++it) names.push_back(it.key());
            auto found = refs_ ? traits_.find(names) : traits_.end();
            if (found != traits_.end()) {
                // Low bits 01 mean an inline object whose member list is a reference: list 2 gives
                // 9.
                writeU29(out_, (found->second << 2) | 1);
            } else {
                if (names.size() > 0x00FFFFFF) throw AmfError("object too large for AMF3");
                // Low bits 0011 mean inline object, inline member list, neither externalizable nor
                // dynamic; two members give 0x23.
                writeU29(out_, static_cast<std::uint32_t>(names.size() << 4) | 0x03);
                string({});  // anonymous class
                // The keys come from `v`, not from the local `names`, because strings_ keeps views
                // of them after this call.
                for (auto it = v.begin(); it != v.end(); ++it) string(it.key());
                // Registered before the member values are written, so a new list in a nested
                // object takes the next number, as it does for a reader.
                if (refs_) traits_.emplace(names, static_cast<std::uint32_t>(traits_.size()));
            }
            for (auto it = v.begin(); it != v.end(); ++it) write(it.value());
            break;
        }
        case nlohmann::json::value_t::binary: {
            const auto& b = v.get_binary();
            out_.push_back(0x0C);
            if (b.size() > 0x0FFFFFFF) throw AmfError("byte array too long for AMF3");
            writeU29(out_, static_cast<std::uint32_t>(b.size() << 1) | 1);
            out_.insert(out_.end(), b.begin(), b.end());
            break;
        }
    }
}

}  // namespace platform::amf
