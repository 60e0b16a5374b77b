#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/system/Alert.h"

// The game's look of an alert on the stage.
namespace game::art::alert {

// A veil over the whole stage (stageWidth x stageHeight pixels) that keeps
// taps from the screen below, and in its middle a white card with the title,
// the message and a pill per button, named StageAlert::BUTTON_PREFIX + index.
// `scale` is stage pixels per unit, the game's own density ratio.
std::shared_ptr<platform::Sprite> build(const platform::StageAlert::Notice& notice, double stageWidth,
                                        double stageHeight, double scale);

}  // namespace game::art::alert
