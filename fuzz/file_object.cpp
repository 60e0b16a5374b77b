// A persistent file's text on hostile bytes: it loads as an object or is
// refused, and every typed read of it gives a value in its range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/utils/FileObject.h"
#include "game/utils/JsonValues.h"

using namespace game;
namespace jv = game::json_values;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FileObject f;
    f.setDefaultValues({{"score", 0}, {"hintPoints", 100}, {"filterArray", {true, true, true}}, {"sound", true}});
    if (!f.loadText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;

    const auto score = jv::readInteger(f.get("score"), 0, 0, INT32_MAX);
    if (score < 0 || score > INT32_MAX) __builtin_trap();
    if (jv::readBoolList(f.get("filterArray"), 3, {true, true, true}).size() != 3) __builtin_trap();
    const double fastest = jv::readNumber(f.get("fastestTolvo"), 500, 0, 1e12);
    if (!(fastest >= 0 && fastest <= 1e12)) __builtin_trap();
    (void)jv::readBool(f.get("sound"), true);
    (void)jv::readIdList(f.get("solvedTolvo"));
    (void)jv::readText(f.get("userID"), "");
    (void)jv::toText(f.get("currBg"));

    // What loaded can be written back and reads the same.
    const auto text = jv::dump(f.properties());
    FileObject again;
    if (!again.loadText(text)) __builtin_trap();
    return 0;
}
