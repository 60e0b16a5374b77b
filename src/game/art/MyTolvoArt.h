#pragma once

#include "game/art/PlayerScreensArt.h"

// The own riddles screen: the list of the player's riddles with their served
// and solved counts, the loading, empty and error views, and the replay with
// its caption and the Back and Share buttons.
namespace game::art::mytolvo {

// Row pitch and the list's width in list units.
inline constexpr double ROW_PITCH = 60;
inline constexpr double LIST_WIDTH = 812;
// The rows' type size; longer answers shrink from it.
inline constexpr double ROW_TYPE = 26;

// The frame of art::screens with `myTolvoTitle`, and `myTolvoName`,
// `myTolvoListHolder` (with `myTolvoListClip` and its first child `bg`,
// `maskScroll`, `sBar` and the column titles `servedTitle` and `solvedTitle`),
// `preloader` (a looping clip), `noMyTolvo` (`labelBox`, `bCreate`),
// `errorMyTolvo` (`box`, `bRetry`), `drawTolvo`, `bBack` and `bShare`. Made by
// `make`: the buttons (filled here), `drawTolvo` and `sBar` (placed only).
// The screen places myTolvoName and myTolvoListHolder by their origin, their
// top-left corner, and bBack and bShare by the top-left corner of their bounds.
void buildMyTolvo(platform::MovieClip& screen, const screens::Make& make);

// One row: `tolvoName`, `servedBox`, `solvedBox` and the button `bView` (made by `make`).
void buildRow(platform::MovieClip& row, const screens::Make& make);

}  // namespace game::art::mytolvo
