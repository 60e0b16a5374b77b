#pragma once

#include <cstdint>
#include <random>

namespace platform {

// Seedable uniform random numbers; one shared generator for the game so a
// test can make a whole run repeatable.
class Random {
public:
    static Random& main();

    explicit Random(std::uint64_t seed = 5489u) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // Uniform in [0, 1).
    double next();
    // Uniform integer in [0, n); 0 when n <= 0.
    int nextInt(int n);

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
