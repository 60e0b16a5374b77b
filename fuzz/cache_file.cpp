// A riddle cache file on hostile bytes: it loads or is refused as a whole,
// and a loaded buffer hands out records without ever leaving its bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/utils/DataBuffer.h"
#include "game/utils/JsonValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::DataBuffer buffer;
    if (!buffer.loadText(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (!buffer.buffer().empty() || buffer.readPointer() != 0 || buffer.unusedElements() != 0) __builtin_trap();
        return 0;
    }
    const auto length = static_cast<int>(buffer.buffer().size());
    for (int i = 0; i < 2 * length + 1; ++i) {
        auto r = buffer.consume();
        if (length > 0 && (!r || !r->is_object())) __builtin_trap();
        if (length == 0 && r) __builtin_trap();
        if (buffer.readPointer() < 0 || (length > 0 && buffer.readPointer() >= length)) __builtin_trap();
        if (buffer.unusedElements() < 0 || buffer.unusedElements() > length - buffer.readPointer()) __builtin_trap();
    }
    game::DataBuffer again;
    if (!again.loadText(game::json_values::dump(buffer.state()))) __builtin_trap();
    return 0;
}
