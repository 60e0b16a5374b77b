#include "game/InteractiveTutorial.h"

#include "platform/display/Container.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Prop;
using platform::Tweener;

InteractiveTutorial::InteractiveTutorial() {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &InteractiveTutorial::onAdded);
}

void InteractiveTutorial::onAdded() { setPosition(-200, -200); }

void InteractiveTutorial::disappear() {
    Tweener::main().to(this, 0.1, {{Prop::Scale, 0.1}},
                       {.ease = platform::Ease::QuadIn, .overwrite = true,
                        .onComplete = platform::Callback(this, &InteractiveTutorial::gone)});
}

void InteractiveTutorial::gone() {
    setScale(1);
    if (auto* p = parent()) p->removeChild(this);
}

}  // namespace game
