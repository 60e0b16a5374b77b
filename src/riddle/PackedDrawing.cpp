#include "riddle/PackedDrawing.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/core/Utf8.h"
#include "riddle/Base64.h"

namespace riddle {

bool PackedDrawing::isPacked(std::string_view drawing) { return drawing.substr(0, PREFIX.size()) == PREFIX; }

std::string PackedDrawing::pack(std::string_view drawing) {
    uLongf size = compressBound(static_cast<uLong>(drawing.size()));
    std::vector<Bytef> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(drawing.data()), static_cast<uLong>(drawing.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return std::string(drawing);  // cannot happen with a bound-sized buffer; the plain form is still valid
    return std::string(PREFIX) + Base64::encode(std::string_view(reinterpret_cast<const char*>(out.data()), size));
}

namespace {

bool inflateCapped(std::string_view in, std::size_t cap, std::string& out, std::string& error) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "zlib init failed";
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        if (out.size() > cap) {
            inflateEnd(&zs);
            error = "unpacked drawing too large";
            return false;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        error = zs.msg ? std::string("zlib: ") + zs.msg : "zlib: truncated or invalid stream";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> PackedDrawing::unpack(std::string_view drawing, std::string* error) {
    if (!isPacked(drawing)) return std::string(drawing);
    const std::string bytes = Base64::decode(drawing.substr(PREFIX.size()));
    std::string out, err;
    if (bytes.size() > static_cast<std::size_t>(UINT32_MAX) || !inflateCapped(bytes, MAX_UNPACKED, out, err)) {
        if (error) *error = err.empty() ? "packed drawing too large" : err;
        return std::nullopt;
    }
    if (!platform::utf8::isValid(out)) {
        if (error) *error = "unpacked drawing is not UTF-8";
        return std::nullopt;
    }
    return out;
}

}  // namespace riddle
