/*
 * Turns 64-bit engine output into uniform doubles and integers.
 */
#include "platform/core/Random.h"

namespace platform {

Random& Random::main() {
    static Random r{std::random_device{}()};
    return r;
}

double Random::next() {
    // 53 random bits: never exactly 1.
    return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::nextInt(int n) {
    if (n <= 0) return 0;
    // Truncates: a draw of 0.75 with n = 10 gives 7.
    return static_cast<int>(next() * n);
}

}  // namespace platform
