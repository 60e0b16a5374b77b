/*
 * Keeps one back-key flag for the whole process, off until set, behind the three static functions.
 */
#include "platform/system/Capabilities.h"

namespace platform {

namespace {
bool& backKey() {
    static bool on = false;
    return on;
}
}  // namespace

bool Capabilities::hasBackKey() { return backKey(); }
void Capabilities::setHasBackKey(bool on) { backKey() = on; }
void Capabilities::reset() { backKey() = false; }

}  // namespace platform
