#pragma once

#include <cstddef>

namespace riddle {

// What a published riddle may hold. The game stops the player at these and the
// server refuses more, so a riddle the game lets through is never refused.
struct Limits {
    // The answer, in UTF-8 bytes (the server counts it trimmed, the answer field as typed).
    static constexpr std::size_t ANSWER_BYTES = 200;
    // The drawing string, plain (before packing). Far more than a careful drawing of four
    // cards needs, and small enough that a batch of riddles stays a modest reply.
    static constexpr std::size_t DRAWING_BYTES = 256u << 10;
    // How far a point may lie from the card's centre, in card units on either axis
    // (a card is 364 x 422): what lies beyond is hidden by the card anyway.
    static constexpr int COORDINATE = 8192;
};

}  // namespace riddle
