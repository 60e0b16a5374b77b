#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf8 {

// Text fields count characters in Unicode code points; Pango indexes bytes.

// Code points of `s`; every malformed sequence reads as one U+FFFD.
std::vector<char32_t> decode(std::string_view s);
void append(std::string& out, char32_t cp);
std::string encode(const std::vector<char32_t>& cps);

// Plain text made safe for layout: valid UTF-8, CR LF and lone CR become LF,
// NUL and other control characters dropped (tab kept). `keepLineBreaks`
// false also drops LF and the Unicode line/paragraph separators.
std::string sanitize(std::string_view s, bool keepLineBreaks = true);

// Byte offset of every code point of valid UTF-8 `s`, plus s.size() at the end.
std::vector<std::size_t> offsets(std::string_view s);

}  // namespace platform::utf8
