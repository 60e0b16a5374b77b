#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/net/amf/AmfLimits.h"

namespace platform::amf {

// Bytes as text; a copy is repaired only when they are not well-formed.
std::string textOf(std::span<const std::uint8_t> bytes, MalformedText malformed);

// Big-endian reads over a byte span; every read is bounds-checked and
// throws AmfError when the bytes run out.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    // A reader over the same bytes from `pos` (a place this one has passed).
    ByteReader at(std::size_t pos) const {
        ByteReader r(bytes_);
        r.pos_ = pos;
        return r;
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    double f64();
    // `n` raw bytes as text, not checked for UTF-8.
    std::string text(std::size_t n);
    // `n` bytes as text, as textOf takes them.
    std::string text(std::size_t n, MalformedText malformed) { return textOf(take(n), malformed); }
    std::span<const std::uint8_t> take(std::size_t n);
    void skip(std::size_t n);
    // Throws unless `n` more bytes are there.
    void require(std::size_t n) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace platform::amf
