#pragma once

namespace game {

// The optional steps a section offers around its slides. The main class
// calls them on whatever section it moves; a section without them is skipped.
class SectionHooks {
public:
    virtual ~SectionHooks() = default;
    // Before it slides in and before it slides out.
    virtual void beforeTweening() {}
    // When it has slid in.
    virtual void afterTweeningIn() {}
    // When it has slid out, just before it is removed.
    virtual void afterTweeningOut() {}
};

}  // namespace game
