#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::amf {

// Big-endian reads over a byte span; every read is bounds-checked and
// throws AmfError when the bytes run out.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    double f64();
    // `n` raw bytes as text, not checked for UTF-8: the readers repair it
    // (bad bytes as U+FFFD), so text from outside can always go into JSON.
    std::string text(std::size_t n);
    std::span<const std::uint8_t> take(std::size_t n);
    void skip(std::size_t n);
    // Throws unless `n` more bytes are there.
    void require(std::size_t n) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace platform::amf
