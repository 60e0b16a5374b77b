#pragma once

#include <string>

#include "platform/display/MovieClip.h"

namespace game {

// One row of the own riddles list: the answer, how often the riddle was
// served and solved, and a button that replays it.
class OneMyTolvo : public platform::MovieClip {
public:
    OneMyTolvo();

    // The row's index in the screen's list.
    int id = 0;

    // Shows the answer and the two counts as given (no number format).
    void show(const std::string& name, const std::string& served, const std::string& solved);
};

}  // namespace game
