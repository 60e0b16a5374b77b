/*
 * Builds a new formatter on each call, setting the separators and grouping explicitly on top of
 * the locale.
 */
#include "game/frontend/CountFormat.h"

namespace game {

platform::NumberFormat countFormat() {
    platform::NumberFormat f("es-ES");
    f.setDecimalSeparator(",");
    f.setFractionalDigits(0);
    f.setGroupingPattern("3;*");
    f.setGroupingSeparator(".");
    return f;
}

}  // namespace game
