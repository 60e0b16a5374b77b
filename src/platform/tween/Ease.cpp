#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double kPi = std::numbers::pi;

// The three shapes of one "in" curve.
template <class In>
double shaped(int kind, double t, In in) {
    switch (kind) {
        case 0: return in(t);
        case 1: return 1 - in(1 - t);
        default: return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

double powerIn(double t, int p) { return std::pow(t, p); }

double backIn(double t, double s) { return t * t * ((s + 1) * t - s); }

double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Amplitude 1; period 0.3 of the duration (0.45 for in-out, as the in-out
// curve spends half the time on each side).
double elasticIn(double t, double period) {
    const double s = period / 4;
    const double u = t - 1;
    return -std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}

}  // namespace

double applyEase(Ease ease, double t) {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const int e = static_cast<int>(ease);
    if (ease == Ease::Linear || e < 0 || e > static_cast<int>(Ease::BounceInOut)) return t;
    const int family = (e - 1) / 3;  // quad, cubic, quart, quint, sine, expo, back, elastic, bounce
    const int kind = (e - 1) % 3;    // in, out, in-out
    switch (family) {
        case 0: case 1: case 2: case 3: {
            const int p = family + 2;
            return shaped(kind, t, [p](double u) { return powerIn(u, p); });
        }
        case 4:
            return shaped(kind, t, [](double u) { return 1 - std::cos(u * kPi / 2); });
        case 5:
            return shaped(kind, t, [](double u) { return u <= 0 ? 0.0 : std::pow(2, 10 * (u - 1)); });
        case 6: {
            // In-out overshoots by the same amount as in and out alone.
            const double s = kind == 2 ? 1.70158 * 1.525 : 1.70158;
            return shaped(kind, t, [s](double u) { return backIn(u, s); });
        }
        case 7: {
            const double period = kind == 2 ? 0.45 : 0.3;
            return shaped(kind, t, [period](double u) { return u <= 0 ? 0.0 : elasticIn(u, period); });
        }
        default:
            return shaped(kind, t, [](double u) { return 1 - bounceOut(1 - u); });
    }
}

}  // namespace platform
