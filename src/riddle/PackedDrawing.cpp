/*
 * Converts drawing text to its compressed form and back. Packing goes through zlibBest, which uses
 * one zlib call for small input and otherwise deflates pieces on several threads, then adds the
 * header and checksum itself. The number of pieces can change the packed bytes but not the text
 * they unpack to. Unpacking returns plain text unchanged and unchecked; packed text passes through
 * Base64, a size-capped inflate and a UTF-8 check, in that order.
 */
#include "riddle/PackedDrawing.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Utf8.h"
#include "riddle/Base64.h"

namespace riddle {

// For text shorter than the prefix substr returns what there is, so the comparison is simply
// false.
bool PackedDrawing::isPacked(std::string_view drawing) { return drawing.substr(0, PREFIX.size()) == PREFIX; }

namespace {

// One raw deflate piece at the best level: the text before it primes the
// window, and every piece but the last ends byte-aligned without a final block.
bool deflatePiece(std::string_view all, std::size_t begin, std::size_t end, bool last, std::string& out) {
    z_stream zs{};
    // The negative window size asks for raw deflate, without header or checksum, because zlibBest
    // writes those once around all pieces.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    const std::size_t dict = std::min<std::size_t>(begin, 32768);
    // A piece beginning at 65536 is primed with bytes 32768 to 65535. Its matches may point back
    // into them, since the inflater has just produced that text when it gets here. This is why the
    // pieces must be joined in order.
    bool ok = dict == 0 || deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(all.data() + begin - dict),
                                                static_cast<uInt>(dict)) == Z_OK;
    // deflateBound is meant for a single finishing call, while a sync flush appends an empty
    // stored block, so some bytes are added.
    out.resize(deflateBound(&zs, static_cast<uLong>(end - begin)) + 16);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(all.data() + begin));
    zs.avail_in = static_cast<uInt>(end - begin);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = ok ? deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    ok = ok && (last ? rc == Z_STREAM_END : rc == Z_OK) && zs.avail_in == 0;
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    return ok;
}

// The zlib stream of `in` at the best level. A large drawing is deflated in
// pieces side by side and joined into one stream, as pigz does.
std::optional<std::string> zlibBest(std::string_view in, unsigned wanted) {
    constexpr std::size_t kPiece = 64 * 1024;
    const std::size_t cores = wanted ? wanted : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    // One piece per started 64 KiB, but no more than the cores: 200000 bytes on 8 cores make 4
    // pieces of 50000. Empty input gives 0 and takes the single call below.
    const std::size_t n = std::min(cores, (in.size() + kPiece - 1) / kPiece);
    if (n < 2) {
        uLongf size = compressBound(static_cast<uLong>(in.size()));
        std::string out(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                      static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
            return std::nullopt;
        out.resize(size);
        return out;
    }
    const std::size_t step = (in.size() + n - 1) / n;
    std::vector<std::string> pieces(n);
    // Elements are char because vector<bool> packs flags into shared words, and threads setting
    // neighbouring flags would then race.
    std::vector<char> ok(n, 0);
    auto work = [&](std::size_t i) {
        const std::size_t b = i * step, e = std::min(in.size(), b + step);
        ok[i] = deflatePiece(in, b, e, i + 1 == n, pieces[i]);
    };
    std::vector<std::thread> threads;
    try {
        // Piece 0 is left to the calling thread. If starting a thread throws, threads.size() + 1
        // is therefore the first piece nobody has taken.
        for (std::size_t i = 1; i < n; ++i) threads.emplace_back(work, i);
    } catch (...) {
        // No thread to spare: the rest here.
        for (std::size_t i = threads.size() + 1; i < n; ++i) work(i);
    }
    work(0);
    // Joining comes before any return, as the workers write into `pieces` and `ok`, and destroying
    // an unjoined thread ends the program.
    for (auto& t : threads) t.join();
    std::string out = "\x78\xDA";  // deflate, 32 KiB window, best level
    for (std::size_t i = 0; i < n; ++i) {
        if (!ok[i]) return std::nullopt;
        out += pieces[i];
    }
    // The zlib trailer is the Adler-32 of the uncompressed text, highest byte first.
    const uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()));
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((sum >> shift) & 0xFF);
    return out;
}

}  // namespace

std::string PackedDrawing::pack(std::string_view drawing, unsigned threads) {
    const auto z = zlibBest(drawing, threads);
    if (!z) return std::string(drawing);  // cannot happen with bound-sized buffers; the plain form is still valid
    return std::string(PREFIX) + Base64::encode(*z);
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
        // Checked after every chunk, so `out` passes the cap by at most 16 KiB before the stream
        // is refused. Output of exactly `cap` bytes is accepted.
        if (out.size() > cap) {
            inflateEnd(&zs);
            error = "unpacked drawing too large";
            return false;
        }
        // A full chunk may leave output waiting inside zlib even when the input is used up, so
        // only a chunk with room left shows that the stream was cut short.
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
    // The size is tested first because inflateCapped narrows it to zlib's 32-bit count. In that
    // case `err` stays empty, which selects the fixed message below.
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
