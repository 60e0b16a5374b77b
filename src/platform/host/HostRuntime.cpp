/*
 * Holds the behaviour that hosts share, acting on process-wide singletons such as the scheduler,
 * the lifecycle and the sound mixer. A reset also uninstalls services, so a host installs its own
 * afterwards.
 */
#include "platform/host/HostRuntime.h"

#include <malloc.h>

#include <algorithm>

#include "platform/core/Scheduler.h"
#include "platform/display/Stage.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Capabilities.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ScreenMetrics.h"
#include "platform/system/Url.h"

namespace platform::hostRuntime {

void resetProcessState() {
    Scheduler::main().reset();
    ScreenMetrics::main().reset();
    Capabilities::reset();
    AppLifecycle::main().reset();
    SoundMixer::reset();
    Clipboard::install(nullptr);
    UrlOpener::install(nullptr);
    Alert::install(nullptr);
}

void setActive(Stage& stage, bool active) {
    // The lifecycle hears of the change first; when the state is already the wanted one, the stage
    // gets no event.
    if (!AppLifecycle::main().setActive(active)) return;
    stage.dispatchEvent(active ? Event::ACTIVATE : Event::DEACTIVATE);
}

double nextWake() {
    const auto& clock = Scheduler::main();
    // With work due in 400 ms the answer is 400 ms from now in silence, but 100 ms while a sound
    // plays.
    return std::min(clock.nextWorkTime(), clock.now() + (SoundMixer::playing() ? kSoundPollMs : kMaxSleepMs));
}

void backKeyDefault(Stage& stage) {
    auto& keyboard = SoftKeyboard::of(stage);
    // One press does one thing: closing the keyboard leaves the app running, and a second press
    // may quit it.
    if (keyboard.isVisible()) {
        keyboard.hide();
        return;
    }
    if (Capabilities::hasBackKey()) AppLifecycle::main().quit();
}

}  // namespace platform::hostRuntime

namespace platform::hostRuntime {

void keepSurfaceMemory() {
#if defined(__GLIBC__)
    // Fixed values: left to itself the allocator raises both after the
    // first frees, and resident memory climbs all session.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

}  // namespace platform::hostRuntime
