/*
 * Supplies the version as a string literal, so callers never free it.
 */
#include "game/GameVersion.h"

namespace game {
const char* gameVersion() { return "1.0.0"; }
}
