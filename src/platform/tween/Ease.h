#pragma once

namespace platform {

// Easing curves: progress 0..1 in, eased progress out (back and elastic
// overshoot beyond 0..1 between the ends).
enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};

// Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve; NaN reads as 0.
double applyEase(Ease ease, double t);

}  // namespace platform
