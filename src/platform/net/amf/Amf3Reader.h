#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/amf/AmfLimits.h"
#include "platform/net/amf/ByteReader.h"

namespace platform::amf {

// AMF3 values to JSON. Objects and associative arrays become JSON objects,
// dense arrays and vectors JSON arrays, whole-number doubles integers,
// dates their milliseconds, XML its text, byte arrays JSON binary.
// Bytes are hostile: every reference is checked, a reference to an object
// still being decoded is an error, depth and decoded size are capped.
// The tables keep where each string and complex value stands in the bytes,
// not a copy of it: a reference, rare in practice, reads the value again
// (and is charged for all of it), so values are built and copied once.
class Amf3Reader {
public:
    Amf3Reader(ByteReader& in, DecodeBudget& budget) : in_(&in), budget_(budget) {}

    // One value, starting at its type marker; adds its decoded size estimate to `cost`.
    nlohmann::json read(std::size_t& cost) { return value(cost); }

private:
    struct Traits {
        std::string className;
        std::vector<std::string> members;
        bool dynamic = false;
        bool externalizable = false;
    };

    // A complex value as the object table holds it: where its body starts, after its U29.
    struct Slot {
        std::uint8_t marker = 0;
        std::uint32_t u = 0;
        std::size_t position = 0;
        bool done = false;
    };

    nlohmann::json value(std::size_t& cost);
    std::uint32_t u29();
    std::string string(std::size_t& cost);
    // A value the object table holds: a reference to a finished one, read
    // again from its bytes, or a new one whose slot is opened first, so that
    // it cannot refer to itself.
    nlohmann::json referencable(std::uint8_t marker, std::size_t& cost);
    // The body of a complex value after its U29.
    nlohmann::json body(std::uint8_t marker, std::uint32_t u, std::size_t& own);

    // Bodies of the referencable types, after their U29.
    nlohmann::json array(std::uint32_t u, std::size_t& own);
    nlohmann::json object(std::uint32_t u, std::size_t& own);
    nlohmann::json text(std::uint32_t u, std::size_t& own);  // XML and XML document
    nlohmann::json bytes(std::uint32_t u, std::size_t& own);
    nlohmann::json vector(std::uint8_t marker, std::uint32_t u, std::size_t& own);
    nlohmann::json dictionary(std::uint32_t u, std::size_t& own);

    ByteReader* in_;
    DecodeBudget& budget_;
    std::vector<std::span<const std::uint8_t>> strings_;  // as they came
    std::vector<std::shared_ptr<const Traits>> traits_;
    std::vector<Slot> objects_;
    // Above 0 while a reference is read again: its strings, traits and
    // values are in the tables already.
    int replaying_ = 0;
};

// A double as JSON: whole numbers become integers, non-finite values null.
nlohmann::json numberToJson(double d);

}  // namespace platform::amf
