#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/render/RenderSupport.h"

using namespace platform;
using namespace platform::render;

namespace {

// A picture with what filtering meets: flat parts, hard and soft edges,
// see-through colour and clear corners, covering `area` of its device space.
SurfacePtr picture(const IntRect& area) {
    SurfacePtr s = makeSurface(area);
    ContextPtr cr(cairo_create(s.get()));
    cairo_translate(cr.get(), area.x, area.y);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_rectangle(cr.get(), 6, 4, area.w - 12, area.h - 8);
    cairo_fill(cr.get());
    for (int i = 0; i < 12; ++i) {
        cairo_set_source_rgba(cr.get(), (i % 3) / 2.0, (i % 5) / 4.0, (i % 2), 0.35 + 0.05 * i);
        cairo_set_line_width(cr.get(), 1 + i % 4);
        cairo_move_to(cr.get(), 3 + i * 5, 2);
        cairo_line_to(cr.get(), area.w - 2 - i * 3, area.h - 3);
        cairo_stroke(cr.get());
    }
    cairo_arc(cr.get(), area.w / 2.0, area.h / 2.0, area.h / 4.0, 0, 2 * M_PI);
    cairo_set_source_rgba(cr.get(), 0.2, 0.6, 0.1, 0.6);
    cairo_fill(cr.get());
    return s;
}

// A target of `size` whose device space starts at (ox, oy), on a patterned background.
SurfacePtr target(int size, int ox, int oy) {
    SurfacePtr s = makeSurface({ox, oy, size, size});
    ContextPtr cr(cairo_create(s.get()));
    for (int y = 0; y < size; y += 8)
        for (int x = 0; x < size; x += 8) {
            cairo_set_source_rgba(cr.get(), ((x + y) / 8 % 2) * 0.8, 0.3, 0.5, (x / 8 % 3) / 2.0);
            cairo_rectangle(cr.get(), ox + x, oy + y, 8, 8);
            cairo_fill(cr.get());
        }
    return s;
}

int maxDifference(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 4 * w; ++x) worst = std::max(worst, std::abs(pa[y * stride + x] - pb[y * stride + x]));
    return worst;
}

}  // namespace

// A picture drawn turned, scaled or shifted by parts of a pixel comes out as
// Cairo's own bilinear pattern would draw it: over what lies below or in its
// place, see-through or not, within the clip asked for and Cairo's own.
TEST(RenderCompositeTest, TransformedPictureMatchesCairosBilinearPattern) {
    struct Case {
        const char* name;
        Matrix place;
        cairo_operator_t op;
        double alpha;
    };
    // Scaled by (sx, sy), turned by `angle` and moved to (x, y).
    auto pose = [](double sx, double sy, double angle, double x, double y) {
        const double cs = std::cos(angle), sn = std::sin(angle);
        return Matrix::scaling(sx, sy).then({cs, sn, -sn, cs, x, y});
    };
    const Matrix turned = pose(0.83, 0.79, 0.17, 61.3, 17.8), grown = pose(1.37, 1.21, -0.4, 48.6, 70.2);
    // Barely turned: only turned pictures take the own pass, and here the
    // sample positions fall between pixels all over.
    const Matrix shifted = pose(1, 1, 0.01, 9.37, -4.61);
    const Matrix flipped{-0.9, 0.05, 0.1, 0.95, 140.2, 12.4};
    const Case cases[] = {
        {"turned and smaller, over", turned, CAIRO_OPERATOR_OVER, 1},
        {"turned and smaller, see-through", turned, CAIRO_OPERATOR_OVER, 0.45},
        {"turned and smaller, in place", turned, CAIRO_OPERATOR_SOURCE, 1},
        {"larger, over", grown, CAIRO_OPERATOR_OVER, 1},
        {"larger, in place", grown, CAIRO_OPERATOR_SOURCE, 1},
        {"shifted by fractions, barely turned", shifted, CAIRO_OPERATOR_OVER, 1},
        {"mirrored", flipped, CAIRO_OPERATOR_OVER, 0.8},
    };
    const IntRect srcArea{-7, 12, 90, 70};
    SurfacePtr src = picture(srcArea);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int ox = 5, oy = -3;
        const IntRect clip{ox + 11, oy + 6, 120, 110};
        SurfacePtr got = target(150, ox, oy), want = target(150, ox, oy);
        {
            ContextPtr cr(cairo_create(got.get()));
            // Cairo's clip narrows it further.
            cairo_rectangle(cr.get(), ox, oy + 20, 140, 150);
            cairo_clip(cr.get());
            compositeTransformed(cr.get(), src.get(), srcArea, c.place, clip, c.op, c.alpha);
        }
        {
            ContextPtr cr(cairo_create(want.get()));
            cairo_rectangle(cr.get(), ox, oy + 20, 140, 150);
            cairo_clip(cr.get());
            Rect from{double(srcArea.x), double(srcArea.y), double(srcArea.w), double(srcArea.h)};
            IntRect box = pixelBounds(c.place.apply(from), 1).intersected(clip);
            cairo_rectangle(cr.get(), box.x, box.y, box.w, box.h);
            cairo_clip(cr.get());
            cairo_pattern_t* p = cairo_pattern_create_for_surface(src.get());
            Matrix back = c.place.inverted();
            cairo_matrix_t cm;
            cairo_matrix_init(&cm, back.a, back.b, back.c, back.d, back.tx, back.ty);
            cairo_pattern_set_matrix(p, &cm);
            cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
            cairo_set_source(cr.get(), p);
            cairo_pattern_destroy(p);
            cairo_set_operator(cr.get(), c.op);
            cairo_paint_with_alpha(cr.get(), c.alpha);
        }
        // Within what rounding the sample positions apart gives.
        EXPECT_LE(maxDifference(got.get(), want.get()), 2);
    }
}
