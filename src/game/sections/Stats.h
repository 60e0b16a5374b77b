#pragma once

#include <string>
#include <vector>

#include "game/sections/PlayerScreen.h"

namespace game {

// The player's statistics: eight counters from the model, read when the
// screen is set up or laid out.
class Stats : public PlayerScreen {
public:
    static constexpr int ROWS = 8;
    // The fastest time that means "no solve recorded".
    static constexpr double NO_FASTEST = 500;

    Stats();

    void setScreenSize(int width, int height) override;
    void updateStats();

    // The eight values of the last fill, in row order.
    std::vector<double> statsValues;

    // Row 7's text: "N/A" for no record, else the seconds rounded half up to
    // hundredths, written as the shortest text with "." ("7.5", "42", "7.26").
    static std::string fastestText(double seconds);

protected:
    void init() override;
};

}  // namespace game
