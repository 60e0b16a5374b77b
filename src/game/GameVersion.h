#pragma once

namespace game {
// Shown in the about screen and sent with analytics sessions.
const char* gameVersion();
}
