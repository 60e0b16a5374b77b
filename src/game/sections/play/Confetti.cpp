/*
 * Launches its pieces when it comes onto the stage and disposes of itself once each has reported
 * its end, or when it leaves the stage. A burst runs once: started_ and disposed_ keep a second
 * adding from launching again.
 */
#include "game/sections/play/Confetti.h"

#include <cmath>

#include "game/art/PlayArt.h"
#include "game/sections/play/SquareConfetti.h"
#include "platform/core/Random.h"

namespace game {

using platform::Event;

Confetti::Confetti(int n, double w, double s) : ctrl(std::max(0, n)), n_(std::max(0, n)), w_(w), s_(s) {
    art::play::buildConfetti(*this);
    addEventListener(Event::ADDED_TO_STAGE, this, &Confetti::start);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &Confetti::dispose);
}

Confetti::~Confetti() {
    // A piece may be held elsewhere and outlive the burst, so its plain back pointer is cleared.
    for (auto& p : list_) p->setBurst(nullptr);
}

void Confetti::start() {
    if (started_ || disposed_) return;
    started_ = true;
    if (auto* guide = getChildByName("guide")) removeChild(guide);
    auto& rnd = platform::Random::main();
    for (int i = 0; i < n_; ++i) {
        auto piece = std::make_shared<SquareConfetti>(s_);
        // With w_ 70, a random 0.25 gives x -35.
        piece->setX(std::round(-w_ + 2 * w_ * rnd.next()));
        piece->setY(0);
        piece->setBurst(this);
        addChild(piece);
        list_.push_back(piece);
    }
    // Without pieces none would ever report an end, so the burst ends here.
    if (n_ == 0) dispose();
}

void Confetti::pieceEnded() {
    if (disposed_) return;
    ctrl -= 1;
    if (ctrl <= 0) dispose();
}

void Confetti::dispose() {
    if (disposed_) return;
    disposed_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, this, &Confetti::start);
    removeEventListener(Event::REMOVED_FROM_STAGE, this, &Confetti::dispose);
    // Pieces leaving now must not count down a burst that is already over.
    auto pieces = std::move(list_);
    list_.clear();
    for (auto& p : pieces) p->setBurst(nullptr);
    for (auto& p : pieces)
        if (p->parent() == this) removeChild(p.get());
}

}  // namespace game
