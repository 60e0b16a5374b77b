/*
 * Declares pictograms that share one calling form: a target, a centre, a size and a colour. IconFn
 * has no colour argument, so a caller wraps a pictogram in a lambda that fixes its colours, and
 * any extra argument, before handing it to a button. Each function adds to the Graphics without
 * clearing it, so icons can be layered on other drawing.
 */
#pragma once

#include <functional>

#include "game/art/Shapes.h"

// Pictograms drawn with rounded strokes, centred on (cx, cy), about `s` across.
namespace game::art::icon {

// A pictogram drawn in one colour chosen by its user, as buttons and chips take them.
using IconFn = std::function<void(Graphics& g, double cx, double cy, double size)>;

void menu(Graphics& g, double cx, double cy, double s, Color c);
void home(Graphics& g, double cx, double cy, double s, Color c);
void stats(Graphics& g, double cx, double cy, double s, Color c);
void trophy(Graphics& g, double cx, double cy, double s, Color c);
// `hole` is painted over the middle, so pass the colour that lies behind the icon.
void gear(Graphics& g, double cx, double cy, double s, Color c, Color hole);
void info(Graphics& g, double cx, double cy, double s, Color c);
void podium(Graphics& g, double cx, double cy, double s, Color c);
// `ink` draws the card borders and the star, `c` the card faces.
void cards(Graphics& g, double cx, double cy, double s, Color c, Color ink);
void play(Graphics& g, double cx, double cy, double s, Color c);
void pencil(Graphics& g, double cx, double cy, double s, Color c, Color tip);
// `on` chooses sound waves; otherwise a cross is drawn beside the speaker.
void speaker(Graphics& g, double cx, double cy, double s, Color c, bool on);
void bulb(Graphics& g, double cx, double cy, double s, Color c);
void close(Graphics& g, double cx, double cy, double s, Color c);
void back(Graphics& g, double cx, double cy, double s, Color c);
void cloud(Graphics& g, double cx, double cy, double s, Color c);
void check(Graphics& g, double cx, double cy, double s, Color c);
void arrowDown(Graphics& g, double cx, double cy, double s, Color c);
void bang(Graphics& g, double cx, double cy, double s, Color c);
void flag(Graphics& g, double cx, double cy, double s, Color c);
void skip(Graphics& g, double cx, double cy, double s, Color c);
// `face` fills the dial inside the rim; the hands use `c`, so the two must differ.
void clock(Graphics& g, double cx, double cy, double s, Color c, Color face);
void pin(Graphics& g, double cx, double cy, double s, Color c);
void film(Graphics& g, double cx, double cy, double s, Color c);
void people(Graphics& g, double cx, double cy, double s, Color c);
void shield(Graphics& g, double cx, double cy, double s, Color c);
void share(Graphics& g, double cx, double cy, double s, Color c);

// The riddle categories' pictograms and colours, by category index 0, 1 or 2.
void category(int index, Graphics& g, double cx, double cy, double s, Color c);
// An index outside 0 to 2 is clamped to the nearest end.
Color categoryColor(int index);

}  // namespace game::art::icon
