#pragma once

#include <memory>
#include <vector>

#include "platform/display/MovieClip.h"

namespace game {

class SquareConfetti;

// One burst of confetti: n pieces launched upward over +-w units at speed s;
// it empties itself once the last piece has fallen below y 150.
class Confetti : public platform::MovieClip {
public:
    explicit Confetti(int n = 75, double w = 70, double s = 40);
    ~Confetti() override;

    // Pieces still alive.
    double ctrl;
    int pieces() const { return n_; }
    const std::vector<std::shared_ptr<SquareConfetti>>& list() const { return list_; }
    // Stops and removes every piece; safe to call more than once.
    void dispose();
    bool disposed() const { return disposed_; }
    // A piece tells its burst that it has ended (once per piece).
    void pieceEnded();

private:
    void start();
    int n_;
    double w_;
    double s_;
    bool started_ = false;
    bool disposed_ = false;
    std::vector<std::shared_ptr<SquareConfetti>> list_;
};

}  // namespace game
