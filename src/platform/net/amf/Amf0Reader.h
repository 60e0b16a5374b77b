#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/amf/Amf3Reader.h"
#include "platform/net/amf/AmfLimits.h"
#include "platform/net/amf/ByteReader.h"
#include "platform/net/amf/ObjectTable.h"

namespace platform::amf {

// AMF0 values to JSON, with the switch to AMF3 (0x11). Objects, typed
// objects and ECMA arrays become JSON objects, strict arrays JSON arrays.
// One reader per packet header or message body: the reference tables of
// both encodings live as long as it.
class Amf0Reader {
public:
    Amf0Reader(ByteReader& in, DecodeBudget& budget) : in_(in), budget_(budget), amf3_(in, budget), objects_(budget) {}

    nlohmann::json read();

private:
    nlohmann::json value(std::size_t& cost);
    std::string shortString(std::size_t& cost);
    std::string longString(std::size_t& cost);
    // Members up to the empty name and the object-end marker.
    void members(nlohmann::json& out, std::size_t& cost);

    ByteReader& in_;
    DecodeBudget& budget_;
    Amf3Reader amf3_;
    ObjectTable objects_;
};

}  // namespace platform::amf
