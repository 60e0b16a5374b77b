#pragma once

#include <string>

#include "platform/display/MovieClip.h"

namespace game {
class PlaceholderSection;
}  // namespace game

// The stand-in screens: a white card with a big pictogram and the screen's title.
namespace game::art::placeholder {

// `panel`: the card, with `title` and optional `bClose` and `btnAudio`.
void buildSection(PlaceholderSection& section, const std::string& sectionName, bool closable, bool soundSwitch);

}  // namespace game::art::placeholder
