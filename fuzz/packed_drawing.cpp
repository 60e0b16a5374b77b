// Packed drawings on hostile bytes: unpacking gives a drawing or a contained
// error, never more than the cap; what unpacks packs and unpacks the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Utf8.h"
#include "riddle/Base64.h"
#include "riddle/PackedDrawing.h"

using riddle::PackedDrawing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    (void)riddle::Base64::decode(input);

    // As Base64 text after the prefix, and as the zlib bytes themselves.
    for (const std::string& text : {"ZLIB:" + input, "ZLIB:" + riddle::Base64::encode(input)}) {
        std::string error;
        auto out = PackedDrawing::unpack(text, &error);
        if (!out) {
            if (error.empty()) __builtin_trap();
            continue;
        }
        if (out->size() > PackedDrawing::MAX_UNPACKED || !platform::utf8::isValid(*out)) __builtin_trap();
        auto back = PackedDrawing::unpack(PackedDrawing::pack(*out));
        if (!back || *back != *out) __builtin_trap();
    }
    if (!PackedDrawing::isPacked(input)) {
        auto plain = PackedDrawing::unpack(input);
        if (!plain || *plain != input) __builtin_trap();
    }
    return 0;
}
