#pragma once

#include "game/art/Shapes.h"

// Pictograms drawn with rounded strokes, centred on (cx, cy), about `s` across.
namespace game::art::icon {

void menu(Graphics& g, double cx, double cy, double s, Color c);
void home(Graphics& g, double cx, double cy, double s, Color c);
void stats(Graphics& g, double cx, double cy, double s, Color c);
void trophy(Graphics& g, double cx, double cy, double s, Color c);
void gear(Graphics& g, double cx, double cy, double s, Color c, Color hole);
void info(Graphics& g, double cx, double cy, double s, Color c);
void podium(Graphics& g, double cx, double cy, double s, Color c);
void cards(Graphics& g, double cx, double cy, double s, Color c, Color ink);
void play(Graphics& g, double cx, double cy, double s, Color c);
void pencil(Graphics& g, double cx, double cy, double s, Color c, Color tip);
void speaker(Graphics& g, double cx, double cy, double s, Color c, bool on);
void bulb(Graphics& g, double cx, double cy, double s, Color c);
void close(Graphics& g, double cx, double cy, double s, Color c);
void back(Graphics& g, double cx, double cy, double s, Color c);
void cloud(Graphics& g, double cx, double cy, double s, Color c);
void check(Graphics& g, double cx, double cy, double s, Color c);
void arrowDown(Graphics& g, double cx, double cy, double s, Color c);
void bang(Graphics& g, double cx, double cy, double s, Color c);

}  // namespace game::art::icon
