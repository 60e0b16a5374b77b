#pragma once

#include "platform/system/NumberFormat.h"

namespace game {

// The format of every count on screen: "es-ES" rules, whole numbers, "." grouping
// in groups of three all the way up (1.250.000).
platform::NumberFormat countFormat();

}  // namespace game
