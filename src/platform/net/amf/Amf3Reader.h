#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/amf/AmfLimits.h"
#include "platform/net/amf/ByteReader.h"
#include "platform/net/amf/ObjectTable.h"

namespace platform::amf {

// AMF3 values to JSON. Objects and associative arrays become JSON objects,
// dense arrays and vectors JSON arrays, whole-number doubles integers,
// dates their milliseconds, XML its text, byte arrays JSON binary.
// Bytes are hostile: every reference is checked, a reference to an object
// still being decoded is an error, depth and decoded size are capped.
class Amf3Reader {
public:
    Amf3Reader(ByteReader& in, DecodeBudget& budget) : in_(in), budget_(budget), objects_(budget) {}

    // One value, starting at its type marker; adds its decoded size estimate to `cost`.
    nlohmann::json read(std::size_t& cost) { return value(cost); }

private:
    struct Traits {
        std::string className;
        std::vector<std::string> members;
        bool dynamic = false;
        bool externalizable = false;
    };

    nlohmann::json value(std::size_t& cost);
    std::uint32_t u29();
    std::string string(std::size_t& cost);
    // A value the object table holds: a reference to a finished one, or a new
    // one that `body(u29, own)` decodes into a slot opened first, so that it
    // cannot refer to itself. `nests`: it counts as a level of nesting.
    template <class Body>
    nlohmann::json referencable(std::size_t& cost, bool nests, Body body);

    // Bodies of the referencable types, after their U29.
    nlohmann::json array(std::uint32_t u, std::size_t& own);
    nlohmann::json object(std::uint32_t u, std::size_t& own);
    nlohmann::json text(std::uint32_t u, std::size_t& own);  // XML and XML document
    nlohmann::json bytes(std::uint32_t u, std::size_t& own);
    nlohmann::json vector(std::uint8_t marker, std::uint32_t u, std::size_t& own);
    nlohmann::json dictionary(std::uint32_t u, std::size_t& own);

    ByteReader& in_;
    DecodeBudget& budget_;
    std::vector<std::string> strings_;
    std::vector<std::shared_ptr<const Traits>> traits_;
    ObjectTable objects_;
};

// A double as JSON: whole numbers become integers, non-finite values null.
nlohmann::json numberToJson(double d);

}  // namespace platform::amf
