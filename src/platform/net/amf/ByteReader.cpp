/*
 * Reads big-endian values from a span it does not own, moving one position forward. Each read
 * calls require() before it touches the bytes or the position, so a failed read leaves the reader
 * where it was and the position never passes the end through these calls.
 */
#include "platform/net/amf/ByteReader.h"

#include <bit>

#include "platform/core/Utf8.h"
#include "platform/net/amf/AmfError.h"

namespace platform::amf {

void ByteReader::require(std::size_t n) const {
    // Compared with what is left, because pos_ + n could wrap round for a huge `n`.
    if (n > remaining()) throw AmfError("truncated data");
}

std::uint8_t ByteReader::u8() {
    require(1);
    return bytes_[pos_++];
}

std::uint16_t ByteReader::u16() {
    require(2);
    // The bytes 01 2C give 300.
    auto v = static_cast<std::uint16_t>((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
    pos_ += 2;
    return v;
}

std::uint32_t ByteReader::u32() {
    require(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | bytes_[pos_ + i];
    pos_ += 4;
    return v;
}

double ByteReader::f64() {
    require(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | bytes_[pos_ + i];
    pos_ += 8;
    return std::bit_cast<double>(v);
}

std::string ByteReader::text(std::size_t n) {
    auto s = take(n);
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::string textOf(std::span<const std::uint8_t> bytes, MalformedText malformed) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Under Keep the bytes are copied without a check, so the caller may get malformed UTF-8.
    if (malformed == MalformedText::Keep || utf8::isValid(raw)) return std::string(raw);
    return utf8::repair(raw, utf8::Malformed::Replace);
}

// Returns a view, not a copy: it is valid only as long as the bytes under the reader.
std::span<const std::uint8_t> ByteReader::take(std::size_t n) {
    require(n);
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
}

void ByteReader::skip(std::size_t n) {
    require(n);
    pos_ += n;
}

}  // namespace platform::amf
