/*
 * Holds one Pango font map and context for the process and answers which font family a name really
 * leads to. The first use of shared() builds both with fixed rendering options; layouts and family
 * lookups then go through the same pair, so a lookup sees the fonts that layout will use.
 */
#include "platform/text/Fonts.h"

#include <pango/pangocairo.h>

#include <memory>

#include "platform/core/Trace.h"

namespace platform {

namespace {

struct Shared {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;

    Shared() {
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        // Grey anti-aliasing: sub-pixel colour fringes depend on the screen.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // At 72 dots per inch one point equals one unit, so font sizes are not rescaled by a
        // screen's resolution.
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, FALSE);
        // A fixed language, so the user's locale does not change shaping or breaks.
        pango_context_set_language(context, pango_language_from_string("en"));
        pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    }
    ~Shared() {
        // Both objects came from creating calls, so Shared owns one reference to each.
        g_object_unref(context);
        g_object_unref(map);
    }
};

Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

PangoContext* Fonts::context() {
    // Runs once, on the first call. isInstalled reaches shared() directly and not through
    // context(), so this initialiser does not enter itself.
    static const bool checked = [] {
        if (!isInstalled(DEFAULT_FAMILY))
            trace(std::string("[text] font \"") + DEFAULT_FAMILY +
                  "\" is not installed; text metrics will differ (run scripts/setup)");
        return true;
    }();
    (void)checked;
    return shared().context;
}

std::string Fonts::resolvedFamily(const std::string& family) {
    Shared& s = shared();
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    // The lookup needs some size; only the family of the loaded font is read back.
    pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
    std::string result;
    if (PangoFont* font = pango_font_map_load_font(s.map, s.context, desc)) {
        PangoFontDescription* got = pango_font_describe(font);
        if (const char* f = pango_font_description_get_family(got)) result = f;
        pango_font_description_free(got);
        g_object_unref(font);
    }
    pango_font_description_free(desc);
    return result;
}

bool Fonts::isInstalled(const std::string& family) {
    // A missing family resolves to a fallback with another name, so the comparison fails. ASCII
    // case is ignored.
    return g_ascii_strcasecmp(resolvedFamily(family).c_str(), family.c_str()) == 0;
}

}  // namespace platform
