/*
 * Checks the easing curves through applyEase, which maps progress from 0 to 1 onto an eased value.
 * Some tests use known values, others use rules that hold across curves: exact ends, mirror
 * symmetry, range and steady rise. The table of families ties the in, out and in-out forms of a
 * curve together, so that one loop can compare them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

struct Family {
    const char* name;
    Ease in, out, inOut;
};

const std::vector<Family> kFamilies = {
    {"quad", Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut},
    {"cubic", Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut},
    {"quart", Ease::QuartIn, Ease::QuartOut, Ease::QuartInOut},
    {"quint", Ease::QuintIn, Ease::QuintOut, Ease::QuintInOut},
    {"sine", Ease::SineIn, Ease::SineOut, Ease::SineInOut},
    {"expo", Ease::ExpoIn, Ease::ExpoOut, Ease::ExpoInOut},
    {"back", Ease::BackIn, Ease::BackOut, Ease::BackInOut},
    {"elastic", Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut},
    {"bounce", Ease::BounceIn, Ease::BounceOut, Ease::BounceInOut},
};

// Linear has no in or out form, so it is added apart from the nine families, which makes 28
// curves.
std::vector<Ease> allEases() {
    std::vector<Ease> all{Ease::Linear};
    for (const auto& f : kFamilies) all.insert(all.end(), {f.in, f.out, f.inOut});
    return all;
}

}  // namespace

TEST(Ease, ShapeAtTheMidpoint) {
    // The sine curves at the midpoint come down to the cosine of 45 degrees, which is this value.
    const double sqrtHalf = std::numbers::sqrt2 / 2;
    struct Case {
        Ease ease;
        double atHalf;
    };
    // The power curves give 0.5 to their power, so quint in is 1/32 = 0.03125, and the out form is
    // one minus that. In-out curves cross 0.5 here whatever their shape, which is why quarter
    // points are checked as well.
    const Case cases[] = {
        {Ease::Linear, 0.5},
        {Ease::QuadIn, 0.25},       {Ease::QuadOut, 0.75},       {Ease::QuadInOut, 0.5},
        {Ease::CubicIn, 0.125},     {Ease::CubicOut, 0.875},     {Ease::CubicInOut, 0.5},
        {Ease::QuartIn, 0.0625},    {Ease::QuartOut, 0.9375},    {Ease::QuartInOut, 0.5},
        {Ease::QuintIn, 0.03125},   {Ease::QuintOut, 0.96875},   {Ease::QuintInOut, 0.5},
        {Ease::SineIn, 1 - sqrtHalf}, {Ease::SineOut, sqrtHalf}, {Ease::SineInOut, 0.5},
        {Ease::ExpoIn, 0.03125},    {Ease::ExpoOut, 0.96875},    {Ease::ExpoInOut, 0.5},
        {Ease::BackIn, -0.0876975}, {Ease::BackOut, 1.0876975},  {Ease::BackInOut, 0.5},
        {Ease::ElasticIn, -0.015625}, {Ease::ElasticOut, 1.015625}, {Ease::ElasticInOut, 0.5},
        {Ease::BounceIn, 0.234375}, {Ease::BounceOut, 0.765625}, {Ease::BounceInOut, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(applyEase(c.ease, 0.5), c.atHalf, 1e-7) << static_cast<int>(c.ease);

    // Quarter points tell in-out curves from linear.
    EXPECT_NEAR(applyEase(Ease::QuadInOut, 0.25), 0.125, 1e-12);
    // The first half is the in curve at double speed and half height: 0.5 cubed, halved, is
    // 0.0625.
    EXPECT_NEAR(applyEase(Ease::CubicInOut, 0.25), 0.0625, 1e-12);
    EXPECT_NEAR(applyEase(Ease::SineInOut, 0.25), (1 - sqrtHalf) / 2, 1e-12);
}

TEST(Ease, EndsAreExactAndOutOfRangeIsClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (Ease e : allEases()) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly, so that a finished tween lands on its target and not a
        // rounding error beside it.
        EXPECT_EQ(applyEase(e, 0), 0);
        EXPECT_EQ(applyEase(e, 1), 1);
        EXPECT_EQ(applyEase(e, -0.5), 0);
        EXPECT_EQ(applyEase(e, 7), 1);
        // NaN fails every ordered comparison, so a plain check for below 0 or above 1 would let it
        // through.
        EXPECT_EQ(applyEase(e, nan), 0);
        // Continuous at the ends: no jump on the first or last step.
        EXPECT_NEAR(applyEase(e, 1e-9), 0, 1e-3);
        // The textbook expo curve, 2 to the power 10(t - 1), misses its end by about 0.00098,
        // which just fits the 0.001 allowed.
        EXPECT_NEAR(applyEase(e, 1 - 1e-9), 1, 1e-3);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    for (const auto& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // The ends are left out, as they are checked exactly above.
        for (int i = 1; i < 20; ++i) {
            const double t = i / 20.0;
            // For quad at t = 0.25, the out value is 1 - 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(applyEase(f.out, t), 1 - applyEase(f.in, 1 - t), 1e-12) << t;
            EXPECT_NEAR(applyEase(f.inOut, t), 1 - applyEase(f.inOut, 1 - t), 1e-12) << t;
            // The in-out curve is the in curve squeezed into the first half (back and
            // elastic widen their overshoot and period for it instead).
            const bool ownShape = f.in == Ease::BackIn || f.in == Ease::ElasticIn;
            if (t < 0.5 && !ownShape) {
                // For quad at t = 0.2 both sides give 0.08. The second half needs no check of its
                // own, since the symmetry above fixes it.
                EXPECT_NEAR(applyEase(f.inOut, t), applyEase(f.in, 2 * t) / 2, 1e-12) << t;
            }
        }
    }
}

TEST(Ease, OnlyBackAndElasticLeaveTheRange) {
    // Both start at the ends of the normal range, so a curve that stayed inside it would leave
    // them there and fail the last two checks.
    double backMin = 0, elasticMax = 1;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        for (Ease e : allEases()) {
            const double v = applyEase(e, t);
            const bool overshoots = e == Ease::BackIn || e == Ease::BackOut || e == Ease::BackInOut ||
                                    e == Ease::ElasticIn || e == Ease::ElasticOut || e == Ease::ElasticInOut;
            if (!overshoots) {
                // No tolerance is given, so even a rounding error outside 0 to 1 fails.
                EXPECT_GE(v, 0) << static_cast<int>(e) << " at " << t;
                EXPECT_LE(v, 1) << static_cast<int>(e) << " at " << t;
            }
        }
        backMin = std::min(backMin, applyEase(Ease::BackIn, t));
        elasticMax = std::max(elasticMax, applyEase(Ease::ElasticOut, t));
    }
    EXPECT_NEAR(backMin, -0.1, 0.001);  // the classic 10% pull-back
    EXPECT_GT(elasticMax, 1.3);
}

TEST(Ease, PowerAndSineCurvesNeverTurnBack) {
    // Bounce is missing although it stays within the range, because it falls back between its
    // bounces.
    const Ease monotonic[] = {Ease::Linear,    Ease::QuadIn,  Ease::QuadOut,   Ease::QuadInOut, Ease::CubicIn,
                              Ease::CubicOut,  Ease::CubicInOut, Ease::QuartIn, Ease::QuartOut, Ease::QuartInOut,
                              Ease::QuintIn,   Ease::QuintOut, Ease::QuintInOut, Ease::SineIn,  Ease::SineOut,
                              Ease::SineInOut, Ease::ExpoIn,  Ease::ExpoOut,   Ease::ExpoInOut};
    for (Ease e : monotonic) {
        double last = 0;
        for (int i = 1; i <= 200; ++i) {
            const double v = applyEase(e, i / 200.0);
            // Equal neighbours pass, so a curve may be flat for a step but may not drop.
            EXPECT_GE(v, last) << static_cast<int>(e) << " at " << i;
            last = v;
        }
    }
}
