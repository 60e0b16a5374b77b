#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Text from outside (typed, pasted, injected) as valid UTF-8: malformed
// sequences, overlong forms, surrogates and NUL bytes are dropped.
std::string validUtf8(std::string_view text);

// Appends the UTF-8 form of a code point (nothing for an invalid one).
void appendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace platform
