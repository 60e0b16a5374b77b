#pragma once

#include <string>

#include "platform/display/MovieClip.h"

namespace game {
class PlaceholderSection;
class PlaceholderBar;
}  // namespace game

// The stand-in screens and bar: a white card with a big pictogram and the
// screen's title; a strip under the header for the create bar.
namespace game::art::placeholder {

inline constexpr double BAR_HEIGHT = 58;

// `panel`: the card, with `title` and optional `bClose` and `btnAudio`.
void buildSection(PlaceholderSection& section, const std::string& sectionName, bool closable, bool soundSwitch);
// The create bar: `background` (stretched), `label` and `bChange`.
void buildCreateBar(PlaceholderBar& bar);

}  // namespace game::art::placeholder
