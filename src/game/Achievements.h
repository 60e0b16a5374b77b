#pragma once

namespace game {

// Trophy indexes: they index Data::trophyList(), the "trophiesCopies" list and
// PlatformIds::achievementIds alike.
struct Achievements {
    static constexpr int TOLVOFIRSTTRY = 0;
    static constexpr int TOLVO5ROW = 1;
    static constexpr int TOLVO10ROW = 2;
    static constexpr int TOLVOSHARE = 3;
    static constexpr int TOLVO1CREATE = 4;
    static constexpr int TOLVO5CREATE = 5;
    static constexpr int TOLVO100SOLVED = 6;
    static constexpr int TOLVO500SOLVED = 7;
    static constexpr int TOLVO1000SOLVED = 8;

    static constexpr int COUNT = 9;
};

}  // namespace game
