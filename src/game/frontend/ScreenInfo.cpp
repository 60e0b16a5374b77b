#include "game/frontend/ScreenInfo.h"

#include "platform/system/ScreenMetrics.h"

namespace game {

// A density the platform cannot tell arrives as the metrics' stand-in.
ScreenInfo ScreenInfo::current() {
    auto& m = platform::ScreenMetrics::main();
    return {double(m.resolutionX()), double(m.resolutionY()), m.dpi()};
}

}  // namespace game
