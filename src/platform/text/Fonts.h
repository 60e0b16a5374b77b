#pragma once

#include <string>

typedef struct _PangoContext PangoContext;

namespace platform {

// The one place text finds its fonts. Layout runs in a shared Pango context
// without hinting, without metric hinting and with unrounded glyph positions,
// so a text measures the same at any scale and on any screen.
class Fonts {
public:
    // Installed by the fonts-league-spartan package; picked by family name.
    static constexpr const char* DEFAULT_FAMILY = "League Spartan";

    static PangoContext* context();

    // The family fontconfig actually supplies for `family` (a fallback
    // family when it is not installed).
    static std::string resolvedFamily(const std::string& family);
    static bool isInstalled(const std::string& family);
};

}  // namespace platform
