#pragma once

namespace platform {

// What the device offers beyond the screen.
class Capabilities {
public:
    // A back key the application answers (phones and tablets). A desktop
    // has none: its Escape arrives as the back key, but the game leaves it alone
    // unless this is forced on (the host's --back-key option).
    static bool hasBackKey();
    static void setHasBackKey(bool on);
    static void reset();
};

}  // namespace platform
