#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TextAlign { Left, Center, Right, Justify };

// Character and paragraph look of text. An unset field means "leave as is"
// when the format is applied, so a format holding only a colour recolours
// text and keeps everything else. Sizes and spacings are in pixels.
struct TextFormat {
    std::optional<std::string> font;  // family name, resolved through fontconfig
    std::optional<double> size;
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;  // paragraph: taken from the field's first character
    std::optional<double> leading;   // paragraph: extra space between lines
    std::optional<double> letterSpacing;

    bool operator==(const TextFormat&) const = default;

    // Fields set in `o` replace these.
    TextFormat& merge(const TextFormat& o);
    // Every field set: the default font, 12 px, black, left, no spacing.
    static TextFormat defaults();
    // Every field set, unusable values (NaN, huge sizes, empty family)
    // replaced by sane ones, so outside formats cannot break layout.
    TextFormat resolved() const;
    // The fields this and `o` agree on (unset where they differ).
    TextFormat common(const TextFormat& o) const;
};

}  // namespace platform
