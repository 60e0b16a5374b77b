#pragma once

#include <stdexcept>
#include <string>

namespace platform::amf {

// Anything wrong with AMF bytes: truncated, malformed, over a limit.
class AmfError : public std::runtime_error {
public:
    explicit AmfError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform::amf
