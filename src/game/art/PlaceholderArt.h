#pragma once

#include <string>

#include "platform/display/MovieClip.h"

namespace game {
class PlaceholderSection;
class PlaceholderBar;
}  // namespace game

// The stand-in screens and bars: a white card with a big pictogram and the
// screen's title; strips under the header for the two extra bars.
namespace game::art::placeholder {

inline constexpr double BAR_HEIGHT = 58;

// `panel` (the card, with `title`, optional `bClose` and `btnAudio`), `solveBox`, `solved`.
void buildSection(PlaceholderSection& section, const std::string& sectionName, bool closable, bool soundSwitch);
// `background` (stretched), `label`, and f0..f2 with `ticker` (filters) or `bChange` (create).
void buildFiltersBar(PlaceholderBar& bar);
void buildCreateBar(PlaceholderBar& bar);

}  // namespace game::art::placeholder
