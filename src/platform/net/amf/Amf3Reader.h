#pragma once

#include <cstdint>
#include <memory>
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
class Amf3Reader {
public:
    Amf3Reader(ByteReader& in, DecodeBudget& budget) : in_(in), budget_(budget) {}

    // One value, starting at its type marker.
    nlohmann::json read();
    // The same, adding the decoded size estimate to `cost`.
    nlohmann::json read(std::size_t& cost) { return value(cost); }
    // Fresh reference tables.
    void reset();

private:
    struct Traits {
        std::string className;
        std::vector<std::string> members;
        bool dynamic = false;
        bool externalizable = false;
    };
    struct Entry {
        nlohmann::json value;
        std::size_t cost = 0;
        bool done = false;
    };

    nlohmann::json value(std::size_t& cost);
    std::uint32_t u29();
    std::string string(std::size_t& cost);
    // Reads the U29 of a referencable value; true and sets `out` for a reference.
    bool reference(std::uint32_t u, nlohmann::json& out, std::size_t& cost);
    std::size_t open();
    void close(std::size_t slot, const nlohmann::json& v, std::size_t cost);

    nlohmann::json array(std::size_t& cost);
    nlohmann::json object(std::size_t& cost);
    nlohmann::json text(std::size_t& cost);  // XML and XML document
    nlohmann::json date(std::size_t& cost);
    nlohmann::json bytes(std::size_t& cost);
    nlohmann::json vector(std::uint8_t marker, std::size_t& cost);
    nlohmann::json dictionary(std::size_t& cost);

    ByteReader& in_;
    DecodeBudget& budget_;
    std::vector<std::string> strings_;
    std::vector<std::shared_ptr<const Traits>> traits_;
    std::vector<Entry> objects_;
};

// A double as JSON: whole numbers become integers, non-finite values null.
nlohmann::json numberToJson(double d);

}  // namespace platform::amf
