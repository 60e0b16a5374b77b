#pragma once

#include <string>
#include <vector>

namespace platform {
class DisplayObject;
class HeadlessHost;
}  // namespace platform

// Pictures of the game's screens for looking at layouts: runs the game on the headless
// host at a chosen size, density and language, follows a scripted path and
// writes PNG snapshots along it.
//
//   tolvo-snapshot [--preset NAME | --size WxH --dpi N] [--gateway URL | --host URL]
//                  [--out DIR] STEP...
//
// Steps: start (the start-up, up to the language screen), lang:N (choose
// language N and wait for the main menu), tap:NAME (tap the visible object of
// that name), section:NAME (put a section and wait for its slide), back (the
// back key), mine:ID,ID... (riddles the player has published), trophy:N (the banner of trophy N),
// tutorial:off (as after every tutorial), type:NAME=TEXT (type into a field),
// solve (the current riddle answered right), pick:NAME=INDEX (choose in a
// drop-down), scribble:NAME (draw a few strokes across an object), key:CODE
// (press a key), keyboard:HEIGHT (an on-screen keyboard of that height from
// now on), resize:WxH, wait:MS, shot:FILE.png, sheet:FILE.png[@HEIGHT] (the
// shots since the last sheet, side by side), mem:LABEL (print the memory the
// process holds). --draw draws every frame as the window would, so a long
// script shows what a session's drawing holds. Without steps:
// start shot:language.png lang:0 shot:main.png.
namespace snapshot {

// The program's body; answers the exit code.
int run(const std::vector<std::string>& args);

// Lays PNG files side by side at one height on white, `columns` to a row
// (0: all in one row); false when none could be read or the sheet not written.
bool contactSheet(const std::vector<std::string>& shots, const std::string& file, int height, int columns = 0);

// One riddle's plain drawing replayed to its end on the game's own card and
// drawing player, its first card centred, with `caption` below; written as a
// 400 x 500 PNG. False when the file could not be written.
bool riddleShot(const std::string& plainDrawing, const std::string& caption, const std::string& file);

// The first visible object of that name on the host's stage, or null.
platform::DisplayObject* findVisible(platform::HeadlessHost& host, const std::string& name);

}  // namespace snapshot
