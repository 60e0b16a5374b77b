#include "platform/net/amf/ByteReader.h"

#include <bit>
#include <cstring>

#include "platform/net/amf/AmfError.h"

namespace platform::amf {

void ByteReader::require(std::size_t n) const {
    if (n > remaining()) throw AmfError("truncated data");
}

std::uint8_t ByteReader::u8() {
    require(1);
    return bytes_[pos_++];
}

std::uint16_t ByteReader::u16() {
    require(2);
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

std::string sanitizeUtf8(std::string_view s) {
    // Fast path: most text is valid.
    auto valid = [](std::string_view t, std::size_t i, std::size_t& len) {
        auto c = static_cast<unsigned char>(t[i]);
        std::uint32_t cp;
        if (c < 0x80) {
            len = 1;
            return true;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > t.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto d = static_cast<unsigned char>(t[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr std::uint32_t minFor[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        return true;
    };
    std::size_t i = 0, len = 0;
    for (;;) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;  // plain ASCII
        if (i < s.size() && valid(s, i, len))
            i += len;
        else
            break;
    }
    if (i == s.size()) return std::string(s);
    std::string out(s.substr(0, i));
    while (i < s.size()) {
        if (valid(s, i, len)) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

}  // namespace platform::amf
