/*
 * Stops the build unless the last trophy index is COUNT - 1.
 */
#include "game/Achievements.h"

namespace game {
static_assert(Achievements::TOLVO1000SOLVED + 1 == Achievements::COUNT, "trophy indexes are 0 to COUNT-1");
}  // namespace game
