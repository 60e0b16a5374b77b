#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::amf {

// JSON to AMF3. Integers in the 29-bit range go out as AMF3 integers, other
// numbers as doubles; arrays as dense arrays; objects as anonymous objects
// with sealed members (so any name, the empty one too, survives); binary as
// a byte array. With references on, repeated strings (up to
// kMaxReferencedString bytes: names and short values, not whole drawings)
// and repeated member lists are sent by reference. The value written must
// outlive the writer: its strings are the keys of the reference table.
class Amf3Writer {
public:
    static constexpr std::int64_t kIntMin = -(1 << 28);
    static constexpr std::int64_t kIntMax = (1 << 28) - 1;
    static constexpr std::size_t kMaxReferencedString = 256;

    Amf3Writer(std::vector<std::uint8_t>& out, bool useReferences) : out_(out), refs_(useReferences) {}

    void write(const nlohmann::json& v);

    static void writeU29(std::vector<std::uint8_t>& out, std::uint32_t v);

private:
    void string(const std::string& s);
    void number(double d);

    std::vector<std::uint8_t>& out_;
    bool refs_;
    std::unordered_map<std::string_view, std::uint32_t> strings_;
    std::uint32_t stringCount_ = 0;  // every inline string takes a place in the reader's table
    std::map<std::vector<std::string>, std::uint32_t> traits_;
    int depth_ = 0;
};

}  // namespace platform::amf
