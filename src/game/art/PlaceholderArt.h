#pragma once

#include <memory>
#include <string>

#include "platform/display/MovieClip.h"

// The stand-in screens and bar: a white card with a big pictogram and the
// screen's title; a strip under the header for the create bar.
namespace game::art::placeholder {

inline constexpr double BAR_HEIGHT = 58;

// `panel`: the card, with `title` and, when given, the button `bClose`
// (filled here) and the sound switch, placed as `btnAudio`.
void buildSection(platform::Container& section, const std::string& sectionName,
                  const std::shared_ptr<platform::MovieClip>& close,
                  const std::shared_ptr<platform::DisplayObject>& soundSwitch);
// The create bar: `background` (stretched), `label` and the button given, filled as `bChange`.
void buildCreateBar(platform::Container& bar, const std::shared_ptr<platform::MovieClip>& change);

}  // namespace game::art::placeholder
