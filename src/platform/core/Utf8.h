#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 for the whole program: every text from outside passes through here,
// so all of it agrees on what is well-formed.
namespace platform::utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// What becomes of a byte that is not part of a well-formed sequence, or of a
// code point that has no UTF-8 form (a surrogate, a value past U+10FFFF).
enum class Malformed { Replace, Drop };
// Whether NUL stays: C APIs and dialogs end text at it.
enum class Nul { Keep, Drop };

// Code points of `s`; every malformed sequence (a lead byte with the
// continuation bytes it claimed, or a stray byte) reads as one U+FFFD.
std::u32string decode(std::string_view s);

// Appends the UTF-8 form of `cp`; with Replace a code point that has none goes in as U+FFFD.
void append(std::string& out, char32_t cp, Malformed bad = Malformed::Replace, Nul nul = Nul::Keep);
std::string encode(std::u32string_view cps);

// Well-formed: no overlong forms, surrogates or values past U+10FFFF.
bool isValid(std::string_view s);

// `s` as valid UTF-8, each byte outside a well-formed sequence replaced by
// one U+FFFD or dropped. With Drop, a sequence cut short by the end of the
// text ends it there.
std::string repair(std::string_view s, Malformed bad, Nul nul = Nul::Keep);

// Plain text made safe for layout: valid UTF-8, CR LF and lone CR become LF,
// NUL and other control characters dropped (tab kept). `keepLineBreaks`
// false also drops LF and the Unicode line/paragraph separators.
std::string sanitize(std::string_view s, bool keepLineBreaks = true);

// Byte offset of every code point of valid UTF-8 `s`, plus s.size() at the end.
// Layout engines index bytes; text fields count code points.
std::vector<std::size_t> offsets(std::string_view s);

}  // namespace platform::utf8
