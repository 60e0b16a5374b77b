#pragma once

#include <memory>
#include <string>

#include "platform/display/MovieClip.h"

// The stand-in screens: a white card with a big pictogram and the screen's title.
namespace game::art::placeholder {

// `panel`: the card, with `title` and, when given, the button `bClose`
// (filled here) and the sound switch, placed as `btnAudio`.
void buildSection(platform::Container& section, const std::string& sectionName,
                  const std::shared_ptr<platform::MovieClip>& close,
                  const std::shared_ptr<platform::DisplayObject>& soundSwitch);

}  // namespace game::art::placeholder
