#pragma once

#include <string>
#include <vector>

namespace server {

// The riddles a new database starts with: for every language and category
// a few simple drawings of things a player can guess.
struct SampleRiddle {
    std::string language;
    int category = 0;
    int subcategory = 0;
    std::string solution;
    std::string status;  // "accepted" or "pending"
    std::string drawing; // plain drawing text
};

class SampleRiddles {
public:
    // Card units the sample drawings stay within.
    static constexpr int kMinX = -166, kMaxX = 162, kMinY = -195, kMaxY = 186;

    static std::vector<SampleRiddle> all();
};

}  // namespace server
