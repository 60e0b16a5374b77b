/*
 * Builds the clip's art and parks it on frame 1.
 */
#include "game/NewCardAnim.h"

#include "game/art/CardArt.h"

namespace game {

NewCardAnim::NewCardAnim() {
    art::cardart::buildNewCardAnim(*this);
    gotoAndStop(1);
}

}  // namespace game
