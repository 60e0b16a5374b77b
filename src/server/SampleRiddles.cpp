/*
 * Builds the sample riddles from drawings made in code. Pens turn shapes into strokes, drawing
 * functions group strokes into cards, and a table pairs each drawing with its category, state and
 * answers. The final step walks that table once per language and encodes the drawings as strings.
 * Coordinates are rounded and clamped as each point is made, also after turning or scaling, so a
 * drawing cannot leave the allowed area. Nothing is random or shared, so repeated calls draw the
 * same strokes.
 */
#include "server/SampleRiddles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "riddle/DrawingString.h"
#include "server/Catalogue.h"

namespace server {

namespace {

using riddle::StrokePoint;
using riddle::StrokeRecord;
using Card = std::vector<StrokeRecord>;
using Drawing = std::vector<Card>;

// Palette colours, as the game's swatches hold them.
enum Colour : std::uint32_t {
    // Unscoped on purpose of use: the pens put a Colour straight into a StrokeRecord without a
    // cast.
    Black = 0x000000, Grey = 0x666666, Silver = 0xCCCCCC, DarkBlue = 0x000066, DarkGreen = 0x003300,
    DarkRed = 0x660000, Blue = 0x1651D8, Green = 0x009900, Red = 0xEE0000, LightBlue = 0x66CCFF,
    LightGreen = 0x66CC00, Orange = 0xFF9900, Purple = 0x990099, Pink = 0xFF3399, Yellow = 0xFFCC00,
    Brown = 0x663300, Skin = 0xFFA68A,
};

// A point before rounding. Shapes are worked out in doubles and become whole coordinates only in
// unit().
struct P {
    double x, y;
};

// Every point of every stroke comes through here. Halves round away from zero (2.5 to 3, -2.5 to
// -3), and a point outside the bounds is moved to the nearest edge rather than dropped, which
// flattens a shape that reaches too far.
StrokePoint unit(double x, double y) {
    return {std::clamp(static_cast<int>(std::lround(x)), SampleRiddles::kMinX, SampleRiddles::kMaxX),
            std::clamp(static_cast<int>(std::lround(y)), SampleRiddles::kMinY, SampleRiddles::kMaxY)};
}

// --- pens: each makes one stroke ---

StrokeRecord line(Colour c, std::initializer_list<P> pts) {
    // The points are joined in the order given and the stroke is left open; a closed outline has
    // to repeat its first point at the end.
    StrokeRecord s{c, {}};
    for (auto p : pts) s.coords.push_back(unit(p.x, p.y));
    return s;
}

// An elliptic arc from a0 to a1 degrees (0 = right, 90 = down: y grows downward).
StrokeRecord arc(Colour c, double cx, double cy, double rx, double ry, double a0, double a1, int steps = 20) {
    StrokeRecord s{c, {}};
    // Both ends are included, so `steps` of 20 gives 21 points.
    for (int i = 0; i <= steps; ++i) {
        // With 180 to 360 the middle step is at 270 degrees, where the sine is -1 and the point
        // lies above the centre. That range therefore draws an arch, and 0 to 180 draws a bowl or
        // a smile. Angles past 360 work as well, since sine and cosine repeat.
        const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
        s.coords.push_back(unit(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
    return s;
}

// A full turn in 28 steps makes 29 points, the last landing on the first, so the outline closes.
StrokeRecord ellipse(Colour c, double cx, double cy, double rx, double ry) { return arc(c, cx, cy, rx, ry, 0, 360, 28); }
StrokeRecord circle(Colour c, double cx, double cy, double r) { return ellipse(c, cx, cy, r, r); }

// A filled round patch: a spiral from the rim inwards, tight enough for the pen's width.
StrokeRecord disc(Colour c, double cx, double cy, double r) {
    StrokeRecord s{c, {}};
    // One turn for each 5 units of radius: 25 gives 5 turns and 101 points, 14 gives 2 turns. A
    // radius under 5 would give none, and the next lines would divide by zero, hence at least one.
    const int turns = std::max(1, static_cast<int>(r / 5));
    for (int i = 0; i <= turns * 20; ++i) {
        // The radius falls evenly to 0 at the centre: for a radius of 25, step 50 of 100 is at
        // 12.5. Without the cast the integer division would stay 0 until the last step.
        const double a = i * 2 * std::numbers::pi / 20, rr = r * (1 - static_cast<double>(i) / (turns * 20));
        s.coords.push_back(unit(cx + rr * std::cos(a), cy + rr * std::sin(a)));
    }
    return s;
}

// Five points: the first corner comes again to close the outline.
StrokeRecord box(Colour c, double x0, double y0, double x1, double y1) {
    return line(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A filled rectangle: a zigzag of lines across it.
StrokeRecord block(Colour c, double x0, double y0, double x1, double y1) {
    StrokeRecord s{c, {}};
    bool left = true;
    // Rows are 5 apart and change direction, so the pen goes down the edge between them instead of
    // back across. The 0.01 keeps a last row that rounding would push just past y1. From 0 to 40
    // there are 9 rows; from 40 to 52 there are 3, the last at 50, as a height that is no multiple
    // of 5 is filled only to its last whole row.
    for (double y = y0; y <= y1 + 0.01; y += 5, left = !left) {
        s.coords.push_back(unit(left ? x0 : x1, y));
        s.coords.push_back(unit(left ? x1 : x0, y));
    }
    return s;
}

StrokeRecord wave(Colour c, double x0, double x1, double y, double amp, int humps) {
    StrokeRecord s{c, {}};
    // Eight steps to a hump put points exactly on its crest and its trough. `humps` must be at
    // least 1, since the loop divides by `steps`.
    const int steps = humps * 8;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // A hump is a full swing, up and then down; the minus makes it start upward on screen. For
        // x from -155 to 155 at y 120, with amplitude 10 and 4 humps, step 2 of 32 is the first
        // crest, at (-136, 110).
        s.coords.push_back(unit(x0 + (x1 - x0) * t, y - amp * std::sin(t * humps * 2 * std::numbers::pi)));
    }
    return s;
}

StrokeRecord star(Colour c, double cx, double cy, double r) {
    StrokeRecord s{c, {}};
    // Eleven points for five tips and five notches: the last one repeats the first and closes the
    // star.
    for (int i = 0; i <= 10; ++i) {
        // Starts at -90 degrees, straight up, and goes on by 36. Even steps are tips at the full
        // radius, odd ones notches at 0.45 of it.
        const double a = (-90 + 36.0 * i) * std::numbers::pi / 180.0, rr = (i % 2) ? r * 0.45 : r;
        s.coords.push_back(unit(cx + rr * std::cos(a), cy + rr * std::sin(a)));
    }
    return s;
}

// `s` turned by `degrees` (clockwise on screen) around (cx, cy).
StrokeRecord turned(StrokeRecord s, double degrees, double cx, double cy) {
    // Sine and cosine are taken once for the whole stroke. The points are already rounded and
    // clamped, so turning does not bring back what was cut off at an edge, and repeated turns add
    // up their rounding.
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), n = std::sin(a);
    for (auto& p : s.coords) {
        const double dx = p.x - cx, dy = p.y - cy;
        // With y growing downward this goes clockwise: at 90 degrees a point 10 to the right of
        // the centre ends 10 below it.
        p = unit(cx + dx * c - dy * n, cy + dx * n + dy * c);
    }
    return s;
}

// `card` made `k` times as big around (cx, cy), then moved by (dx, dy).
Card placed(Card card, double k, double cx, double cy, double dx, double dy) {
    // The shift is added after scaling, so dx and dy are in final units. Scaled by 0.55 around (0,
    // 100) and moved by (-70, 10), the point (-120, 100) goes to (-136, 110). The card is a copy,
    // so the caller's one can be placed again.
    for (auto& s : card)
        for (auto& p : s.coords) p = unit(cx + (p.x - cx) * k + dx, cy + (p.y - cy) * k + dy);
    return card;
}

// `card` turned by `degrees` around (cx, cy).
Card turned(Card card, double degrees, double cx, double cy) {
    // Uses the overload for a single stroke, with one centre for the whole card so that its parts
    // keep their places.
    for (auto& s : card) s = turned(std::move(s), degrees, cx, cy);
    return card;
}

// A raindrop with its tip up.
StrokeRecord drop(Colour c, double x, double y, double r) {
    // From -30 to 210 degrees the arc runs from the upper right, under the centre, to the upper
    // left, leaving the top open for the tip.
    StrokeRecord s = arc(c, x, y, r, r, -30, 210, 12);
    // For a radius of 12 around (0, -70) the tip is at y -99, after rounding -98.8.
    s.coords.push_back(unit(x, y - 2.4 * r));
    // Back to the arc's start, which draws the second side of the tip.
    s.coords.push_back(s.coords.front());
    return s;
}

// --- places ---

// Three cards: the open sea, sand rising from it, the island with its palm.
Drawing island() {
    // Each card starts as a copy of the one before, so a change to the sea shows on all three.
    const Card sea{wave(Blue, -155, 155, 120, 10, 4), wave(Blue, -155, 155, 160, 10, 4), disc(Orange, 115, -145, 25)};
    Card sand = sea;
    // The upper half of an ellipse around y 110 with a height of 45, so its crest is at 65. The
    // palm's trunk starts at 75, just inside the sand.
    sand.push_back(arc(Yellow, 0, 110, 120, 45, 180, 360));
    Card palm = sand;
    for (auto s : {line(Brown, {{15, 75}, {10, 10}, {0, -50}, {-15, -100}}), arc(Green, -55, -85, 45, 30, 190, 340, 10),
                   arc(Green, 25, -85, 45, 30, 200, 350, 10), arc(Green, -45, -115, 35, 40, 250, 350, 8),
                   arc(Green, 10, -120, 35, 40, 190, 290, 8)})
        palm.push_back(s);
    return {sea, sand, palm};
}

// Four cards: the mountain, its smoke, its fire, the lava running down.
Drawing volcano() {
    // The cards build up from 2 strokes to 5, 8 and 10. The rim runs from (-45, -60) to (45, -60);
    // the flames start 10 above it and the lava at its two corners, so these move together.
    Card mountain{line(Brown, {{-155, 160}, {-45, -60}, {45, -60}, {155, 160}}), line(Brown, {{-155, 160}, {155, 160}})};
    Card smoke = mountain;
    for (auto s : {circle(Grey, -30, -150, 22), circle(Grey, 15, -165, 25), circle(Grey, 60, -170, 20)}) smoke.push_back(s);
    Card fire = smoke;
    for (auto s : {line(Orange, {{-20, -70}, {-40, -120}}), line(Orange, {{0, -70}, {0, -130}}),
                   line(Orange, {{20, -70}, {40, -120}})})
        fire.push_back(s);
    Card lava = fire;
    for (auto s : {line(Red, {{-45, -60}, {-60, 10}, {-40, 60}, {-55, 110}}), line(Red, {{45, -60}, {60, 0}, {45, 60}})})
        lava.push_back(s);
    return {mountain, smoke, fire, lava};
}

// Two separate cards that share no strokes: one large pyramid, whose orange line from the top
// makes a second face, then a pair of smaller ones.
Drawing pyramid() {
    return {{line(Yellow, {{-140, 120}, {0, -110}, {140, 120}, {-140, 120}}), line(Orange, {{0, -110}, {40, 120}}),
             disc(Orange, 110, -150, 22), line(Brown, {{-160, 130}, {160, 130}})},
            {line(Yellow, {{-150, 100}, {-80, -20}, {-10, 100}, {-150, 100}}),
             line(Yellow, {{-20, 100}, {60, -60}, {140, 100}, {-20, 100}}), line(Brown, {{-160, 110}, {160, 110}})}};
}

// The light blue caps have their tips on the ridge's peaks, (-60, -100) and (70, -140), so moving
// a peak means moving its cap.
Drawing mountain() {
    return {{line(Grey, {{-160, 140}, {-60, -100}, {10, 20}, {70, -140}, {160, 140}}),
             line(LightBlue, {{-85, -40}, {-60, -100}, {-35, -40}, {-60, -55}, {-85, -40}}),
             line(LightBlue, {{45, -80}, {70, -140}, {95, -80}, {70, -95}, {45, -80}}), disc(Yellow, -120, -150, 20),
             line(Green, {{-160, 150}, {160, 150}})}};
}

// The face, its rim and both hands share the centre (0, -10). The filled face has radius 24 and
// the rim 30, which leaves a gap between them.
Drawing bigBen() {
    return {{line(Brown, {{-40, 170}, {-40, -60}, {40, -60}, {40, 170}}), box(Brown, -48, -95, 48, -60),
             line(Brown, {{-48, -95}, {0, -180}, {48, -95}}), disc(Yellow, 0, -10, 24), circle(Black, 0, -10, 30),
             line(Black, {{0, -10}, {0, -30}}), line(Black, {{0, -10}, {14, -4}}), box(Brown, -20, 40, -6, 80),
             box(Brown, 6, 40, 20, 80), box(Brown, -20, 100, -6, 140), box(Brown, 6, 100, 20, 140),
             line(Brown, {{-30, -80}, {30, -80}}), arc(LightBlue, -110, -120, 35, 20, 180, 360, 10),
             arc(LightBlue, 110, -90, 35, 20, 180, 360, 10), line(Green, {{-160, 172}, {160, 172}})}};
}

Drawing leaningTower() {
    Card tower;
    // The tower is described upright and each stroke is then turned by 10 degrees around the
    // middle of its foot, (0, 160). The left end of the top level line, (-55, -110), ends at (-7,
    // -115).
    const auto lean = [](StrokeRecord s) { return turned(std::move(s), 10, 0, 160); };
    tower.push_back(lean(box(Grey, -55, -150, 55, 160)));
    // Six floor lines, 45 apart.
    for (double y : {-110.0, -65.0, -20.0, 25.0, 70.0, 115.0}) tower.push_back(lean(line(Grey, {{-55, y}, {55, y}})));
    // Three arches under each line. An arch spans from y + 13 to y + 35, which keeps it clear of
    // its own line and of the next one at y + 45.
    for (double y : {-110.0, -65.0, -20.0, 25.0, 70.0, 115.0})
        for (double x : {-35.0, 0.0, 35.0}) tower.push_back(lean(arc(Black, x, y + 35, 10, 22, 180, 360, 6)));
    tower.push_back(lean(box(Grey, -40, -185, 40, -150)));
    // The ground is not leaned. The tower's foot ends at y 150 on the left and 170 on the right,
    // so this line at 165 passes between them.
    tower.push_back(line(Green, {{-160, 165}, {160, 165}}));
    return {tower};
}

// The raised arm ends at (60, -130), the middle of the torch's lower edge, and the flame starts at
// -145, its upper edge; the three must be moved together.
Drawing statueOfLiberty() {
    return {{circle(Green, 0, -45, 24), line(Green, {{-20, -65}, {-40, -90}}), line(Green, {{-8, -70}, {-14, -100}}),
             line(Green, {{8, -70}, {14, -100}}), line(Green, {{20, -65}, {40, -90}}),
             line(Green, {{20, -15}, {45, -60}, {60, -130}}), line(Green, {{50, -130}, {70, -130}, {66, -145}, {54, -145}, {50, -130}}),
             line(Orange, {{60, -145}, {52, -165}, {60, -185}, {68, -165}, {60, -145}}),
             line(Green, {{-30, -15}, {30, -15}, {55, 135}, {-55, 135}, {-30, -15}}),
             box(Green, -62, 10, -32, 60), line(Green, {{-20, 20}, {0, 60}, {20, 20}}),
             block(Grey, -75, 140, 75, 180)}};
}

// The left dune reaches from x -200 to 60 before unit() pulls whatever lies past the edge back to
// it. The cactus has its foot at y 130, below both dune crests at 100 and 125.
Drawing desert() {
    return {{disc(Orange, 100, -130, 35), arc(Yellow, -70, 170, 130, 70, 180, 360), arc(Yellow, 90, 175, 120, 50, 180, 360),
             line(Green, {{-20, 130}, {-20, -60}, {0, -80}, {20, -60}, {20, 130}}),
             line(Green, {{-20, 30}, {-55, 30}, {-60, -30}}), line(Green, {{-45, 30}, {-45, -20}}),
             line(Green, {{20, 0}, {55, 0}, {55, -50}}), line(Green, {{40, 0}, {40, -40}})}};
}

// The falling water is made of level waves turned upright. Turning by 90 degrees around (-40, -40)
// takes a point (x, -40) to (-40, x), so a wave from -110 to 110 becomes a column at x -40 with
// the same span in y. The other two land at x 0 and 40 in the same way.
Drawing waterfall() {
    return {{line(Grey, {{-160, -120}, {-60, -120}, {-60, 100}, {-160, 100}}),
             line(Grey, {{160, -120}, {60, -120}, {60, 100}, {160, 100}}),
             line(Blue, {{-60, -120}, {60, -120}}),
             turned(wave(Blue, -110, 110, -40, 6, 4), 90, -40, -40), turned(wave(Blue, -110, 110, 0, 6, 4), 90, 0, 0),
             turned(wave(Blue, -110, 110, 40, 6, 4), 90, 40, 40), arc(LightBlue, -40, 130, 30, 20, 180, 360, 8),
             arc(LightBlue, 0, 125, 30, 25, 180, 360, 8), arc(LightBlue, 40, 130, 30, 20, 180, 360, 8),
             wave(Blue, -160, 160, 150, 8, 5), line(Green, {{-150, -120}, {-140, -170}, {-130, -120}}),
             line(Green, {{120, -120}, {132, -175}, {144, -120}})}};
}

// The pole runs along the flag's left edge at x -150 and on down to 180. The disc's radius of 60
// takes 12 turns.
Drawing japan() {
    return {{box(Black, -150, -100, 150, 100), disc(Red, 0, 0, 60), line(Grey, {{-150, -100}, {-150, 180}})}};
}

// The bridge's side walls start at (-120, -60) and (120, -60), exactly where its arch ends. The
// oar goes from the gondolier's side across the hull to y 140, past the first wave at 120.
Drawing venice() {
    return {{arc(Brown, 0, -60, 120, 70, 180, 360, 16), line(Brown, {{-120, -60}, {-120, 10}}),
             line(Brown, {{120, -60}, {120, 10}}), line(Black, {{-150, 60}, {-120, 95}, {100, 95}, {140, 50}, {150, 30}}),
             line(Black, {{-150, 60}, {-160, 40}, {-150, 30}}), line(Black, {{140, 50}, {130, 40}}),
             circle(Skin, 20, -15, 12), line(Yellow, {{0, -28}, {40, -28}}), line(Yellow, {{8, -28}, {10, -38}, {30, -38}, {32, -28}}),
             block(Red, 10, 0, 30, 40), line(Black, {{12, 40}, {8, 90}}), line(Black, {{28, 40}, {34, 90}}),
             line(Brown, {{60, -30}, {-40, 140}}), wave(Blue, -160, 160, 120, 8, 5), wave(Blue, -160, 160, 150, 8, 5)}};
}

// The doorway is an arch around the same centre as the dome, so both stand on the line at y 120.
// The flag hangs from the top of its pole at (120, -120).
Drawing northPole() {
    return {{arc(LightBlue, -20, 120, 110, 110, 180, 360, 20), line(LightBlue, {{-160, 120}, {160, 120}}),
             arc(Blue, -20, 120, 28, 40, 180, 360, 8), line(LightBlue, {{-125, 80}, {85, 80}}),
             line(LightBlue, {{-110, 40}, {70, 40}}), line(LightBlue, {{-85, 0}, {45, 0}}),
             line(Grey, {{120, 120}, {120, -120}}), block(Red, 120, -120, 160, -90), star(Blue, -120, -140, 12),
             star(Blue, -40, -160, 10), star(Blue, 40, -130, 12)}};
}

// --- entertainment ---

// Four cards: the liner, the iceberg, the two meeting, the liner going down.
Drawing titanic() {
    // Ship and iceberg are kept without water, so they can be scaled and turned for the later
    // cards while the waves stay level and full width.
    const Card ship{line(Black, {{-150, 40}, {150, 40}, {120, 100}, {-120, 100}, {-150, 40}}),
                    line(Orange, {{-60, 40}, {-60, -40}, {-30, -40}, {-30, 40}}),
                    line(Orange, {{20, 40}, {20, -40}, {50, -40}, {50, 40}}), circle(Black, -90, 70, 6),
                    circle(Black, -50, 70, 6), circle(Black, -10, 70, 6), circle(Black, 30, 70, 6)};
    const Card iceberg{line(LightBlue, {{-120, 120}, {-60, -80}, {-10, -20}, {40, -120}, {120, 120}})};
    Card sailing = ship;
    sailing.push_back(wave(Blue, -160, 160, 120, 8, 5));
    Card alone = iceberg;
    alone.push_back(wave(Blue, -160, 160, 130, 8, 5));
    // At just over half size and moved left, the ship has its bow at about x 13, short of the
    // iceberg's foot at 23.
    Card meeting = placed(ship, 0.55, 0, 100, -70, 10);
    // Shrunk around its foot line and moved right: the peak goes from (40, -120) to (119, -29).
    for (auto& s : placed(iceberg, 0.6, 0, 120, 95, -5)) meeting.push_back(s);
    // The red zigzag marks the collision, in the gap between the hull and the ice.
    meeting.push_back(line(Red, {{30, 40}, {45, 60}, {35, 70}, {52, 88}}));
    meeting.push_back(wave(Blue, -160, 160, 125, 8, 5));
    // Bow first under the waves, the stern in the air.
    Card sinking = turned(placed(ship, 0.8, 0, 70, 0, 20), 28, 0, 80);
    // Added after the turn, so the water stays level. The bow's corner is then at (113, 124),
    // under the wave at 95, and the stern's at (-99, 11), above it; the bubbles shrink as they
    // rise.
    for (auto s : {wave(Blue, -160, 160, 95, 8, 5), wave(Blue, -160, 160, 135, 8, 5), circle(LightBlue, 100, 60, 8),
                   circle(LightBlue, 120, 35, 6), circle(LightBlue, 108, 12, 4)})
        sinking.push_back(s);
    return {sailing, alone, meeting, sinking};
}

// Three cards: a fin far off, the fin close by, the jaws.
Drawing jaws() {
    // The fin grows from 40 high to 150 between the first two cards, with its foot on the line of
    // the upper wave, y 45 and then 60. The third card has no water: an oval mouth with a zigzag
    // of teeth, a point every 20 units.
    return {{line(Grey, {{-110, 45}, {-95, 5}, {-80, 45}}), wave(Blue, -160, 160, 45, 6, 6), wave(Blue, -160, 160, 110, 12, 4)},
            {line(Grey, {{-40, 60}, {10, -90}, {60, 60}}), wave(Blue, -160, 160, 60, 12, 4), wave(Blue, -160, 160, 110, 12, 4)},
            {arc(Grey, 0, 0, 140, 100, 0, 360, 28),
             line(Black, {{-110, -20}, {-90, 20}, {-70, -20}, {-50, 20}, {-30, -20}, {-10, 20}, {10, -20}, {30, 20},
                          {50, -20}, {70, 20}, {90, -20}, {110, 20}})}};
}

// The tower's sides start at y -40, the top of the hull (centre 20 less its half height 60), and
// the periscope starts on the tower's roof at -110.
Drawing submarine() {
    return {{arc(Yellow, 0, 20, 140, 60, 0, 360, 28), line(Yellow, {{-20, -40}, {-20, -110}, {30, -110}, {30, -40}}),
             circle(Black, -70, 20, 15), circle(Black, 0, 20, 15), circle(Black, 70, 20, 15),
             line(Purple, {{10, -110}, {10, -150}, {40, -150}}), wave(Blue, -160, 160, 140, 8, 5)}};
}

// The two blades mirror each other around x 0 and cross at about (0, 23). The black strokes at
// their lower ends are the handles.
Drawing starWars() {
    return {{star(Yellow, -100, -130, 28), star(Yellow, 60, -160, 18), star(Yellow, 120, -60, 24), star(Yellow, -130, 40, 16),
             line(Red, {{-120, 150}, {60, -40}}), line(Black, {{-140, 172}, {-112, 142}}), line(Blue, {{120, 150}, {-60, -40}}),
             line(Black, {{140, 172}, {112, 142}})}};
}

// The lenses have radius 24 around x -32 and 32, so their inner edges are at -8 and 8, where the
// bridge runs, and the outer ones at -56 and 56, where the side pieces start. Changing the radius
// means changing those lines too.
Drawing harryPotter() {
    return {{arc(Skin, 0, 0, 80, 100, 0, 360, 24),
             line(Black, {{-80, -20}, {-90, -70}, {-60, -110}, {-30, -95}, {0, -125}, {30, -100}, {60, -115}, {90, -70},
                          {80, -20}}),
             circle(Black, -32, 0, 24), circle(Black, 32, 0, 24), line(Black, {{-8, -2}, {8, -2}}),
             line(Black, {{-56, -4}, {-80, -10}}), line(Black, {{56, -4}, {80, -10}}),
             line(Red, {{-20, -80}, {-2, -62}, {-14, -58}, {6, -40}}), arc(Red, 0, 50, 28, 14, 20, 160, 8),
             block(Red, -70, 110, -30, 140), block(Yellow, -30, 110, 10, 140), block(Red, 10, 110, 50, 140),
             block(Yellow, 50, 110, 90, 140), line(Brown, {{110, 170}, {150, 40}}), star(Yellow, 152, 28, 14)}};
}

// Two nested ellipses thicken the body's outline. A stripe is a narrow ellipse made of two arcs:
// 270 to 450 degrees is its right half, 90 to 270 its left.
Drawing findingNemo() {
    return {{ellipse(Orange, -10, 0, 110, 65), ellipse(Orange, -10, 0, 95, 52), line(Orange, {{95, 0}, {150, -50}, {150, 50}, {95, 0}}),
             arc(Black, -50, 0, 14, 62, 270, 450, 10), arc(Black, 20, 0, 14, 64, 270, 450, 10),
             arc(Black, -50, 0, 14, 62, 90, 270, 10), arc(Black, 20, 0, 14, 64, 90, 270, 10), disc(Black, -85, -15, 8),
             circle(LightBlue, -130, -120, 10), circle(LightBlue, -110, -150, 7), circle(LightBlue, -140, -175, 5),
             line(Green, {{-120, 180}, {-110, 130}, {-125, 100}}),
             line(Green, {{120, 180}, {130, 120}, {115, 90}})}};
}

Drawing lionKing() {
    Card lion;
    StrokeRecord mane{Orange, {}};
    // The star pen has five tips, so the mane is made by hand: 25 points, 15 degrees apart,
    // alternating between radius 118 and 150. That gives 12 tips, and step 24 closes the outline.
    // The face's radius of 95 stays inside the shorter one.
    for (int i = 0; i <= 24; ++i) {
        const double a = i * std::numbers::pi / 12, r = (i % 2) ? 150 : 118;
        mane.coords.push_back(unit(r * std::cos(a), 10 + r * std::sin(a)));
    }
    lion.push_back(mane);
    lion.push_back(circle(Yellow, 0, 10, 95));
    lion.push_back(disc(Black, -35, -15, 8));
    lion.push_back(disc(Black, 35, -15, 8));
    lion.push_back(line(Brown, {{-15, 25}, {15, 25}, {0, 42}, {-15, 25}}));
    lion.push_back(line(Brown, {{0, 42}, {0, 55}, {-20, 68}}));
    lion.push_back(line(Brown, {{0, 55}, {20, 68}}));
    // Two whiskers a side, the outer ends 8 higher than the inner ones.
    for (double y : {40.0, 55.0}) {
        lion.push_back(line(Black, {{-30, y}, {-80, y - 8}}));
        lion.push_back(line(Black, {{30, y}, {80, y - 8}}));
    }
    // The second card is a crown with three jewels, the hint for the other half of the answer.
    return {lion,
            {line(Yellow, {{-110, 80}, {-130, -60}, {-60, 10}, {0, -90}, {60, 10}, {130, -60}, {110, 80}, {-110, 80}}),
             disc(Red, 0, 40, 18), disc(Blue, -70, 45, 12), disc(Blue, 70, 45, 12)}};
}

// The neck ends at (95, -120), inside the head's ellipse. The eye's radius of 3 is less than one
// turn of disc(), which still draws a single turn.
Drawing jurassicPark() {
    return {{ellipse(Green, -20, 50, 80, 45), line(Green, {{40, 25}, {80, -60}, {95, -120}}), ellipse(Green, 110, -128, 24, 14),
             disc(Black, 115, -132, 3), line(Green, {{-98, 60}, {-140, 90}, {-165, 120}}), line(Green, {{-70, 85}, {-70, 150}}),
             line(Green, {{-40, 92}, {-40, 150}}), line(Green, {{10, 92}, {10, 150}}), line(Green, {{35, 85}, {35, 150}}),
             line(Brown, {{-120, 150}, {-125, -20}}), arc(Green, -150, -30, 30, 20, 200, 340, 8),
             arc(Green, -100, -30, 30, 20, 200, 340, 8), line(Brown, {{-160, 155}, {160, 155}})}};
}

Drawing singingInTheRain() {
    Card rain{arc(Black, 0, -40, 110, 80, 180, 360, 20), line(Black, {{0, -120}, {0, -140}}),
              line(Black, {{0, -40}, {0, 100}, {-10, 115}, {-25, 115}, {-32, 100}})};
    // Five scallops along the umbrella's edge, 54 wide and 50 apart, so neighbours overlap a
    // little.
    for (double x = -100; x <= 100; x += 50) rain.push_back(arc(Black, x + 5, -40, 27, 16, 0, 180, 6));
    // The points are written as P{...} because the loop must deduce the list's element type, which
    // bare braces do not give. The streaks go 8 left and 22 down, a slanting rain.
    for (auto [x, y] : {P{-140, -150}, P{-90, -175}, P{60, -170}, P{130, -150}, P{-150, -40}, P{150, -30}, P{-130, 60},
                        P{140, 70}, P{-60, 140}, P{90, 150}})
        rain.push_back(line(Blue, {{x, y}, {x - 8, y + 22}}));
    rain.push_back(ellipse(LightBlue, 0, 160, 90, 14));
    return {rain};
}

Drawing purpleRain() {
    // The line under the cloud joins the outer ends of its two arches, (-110, -130) and (100,
    // -140).
    Card rain{arc(Grey, -50, -130, 60, 40, 180, 360, 10), arc(Grey, 40, -140, 60, 45, 180, 360, 10),
              line(Grey, {{-110, -130}, {100, -140}})};
    // Fourteen drops, scattered by hand below the cloud.
    for (auto [x, y] : {P{-120, -60}, P{-60, -40}, P{0, -70}, P{60, -45}, P{120, -70}, P{-100, 40}, P{-30, 60}, P{40, 30},
                        P{110, 50}, P{-130, 140}, P{-60, 150}, P{10, 140}, P{80, 155}, P{140, 135}})
        rain.push_back(drop(Purple, x, y, 12));
    return {rain};
}

// The sign's rim is two circles around (0, 10), with radius 132 and 140. The bar's ends are about
// 134 from that centre, so they meet the rim between the two.
Drawing ghostbusters() {
    return {{arc(Grey, 0, -20, 50, 60, 180, 360, 12), line(Grey, {{-50, -20}, {-50, 70}}),
             line(Grey, {{50, -20}, {50, 70}}), line(Grey, {{-50, 70}, {-35, 55}, {-17, 70}, {0, 55}, {17, 70}, {35, 55}, {50, 70}}),
             disc(Black, -18, -30, 8), disc(Black, 18, -30, 8), ellipse(Black, 0, 10, 12, 16), circle(Red, 0, 10, 140),
             circle(Red, 0, 10, 132), line(Red, {{-95, 105}, {95, -85}})}};
}

// The smile is the lower half of an ellipse, with its lowest point at y 15 (-20 plus 35), and the
// teeth hang from there. The pupils share the centres of the eyes.
Drawing spongeBob() {
    return {{line(Yellow, {{-100, -150}, {100, -150}, {105, 70}, {-105, 70}, {-100, -150}}), block(Brown, -105, 75, 105, 115),
             line(Black, {{-105, 75}, {105, 75}}), line(Red, {{0, 75}, {-10, 100}, {0, 125}, {10, 100}, {0, 75}}),
             circle(Black, -38, -80, 32), circle(Black, 38, -80, 32), disc(Blue, -38, -80, 14), disc(Blue, 38, -80, 14),
             arc(Black, 0, -20, 60, 35, 0, 180, 12), box(Black, -22, 15, -6, 30), box(Black, 6, 15, 22, 30),
             circle(LightGreen, -75, 30, 8), circle(LightGreen, 80, -120, 10), circle(LightGreen, 75, 20, 6),
             line(Yellow, {{-50, 115}, {-50, 165}}), line(Yellow, {{50, 115}, {50, 165}}),
             block(Black, -70, 165, -40, 175), block(Black, 40, 165, 70, 175)}};
}

// --- society ---

Drawing superman() {
    // The shield closes on its first corner; the letter inside is one open stroke of six points.
    return {{line(Red, {{-120, -110}, {120, -110}, {150, -60}, {0, 150}, {-150, -60}, {-120, -110}}),
             line(Yellow, {{40, -70}, {-40, -70}, {-50, -30}, {40, 0}, {30, 50}, {-40, 50}})}};
}

// The hat with its cockade comes first as the harder hint, then the face and the uniform's
// shoulders. The two cards share no strokes.
Drawing napoleon() {
    return {{arc(Black, 0, 40, 150, 110, 180, 360, 24), line(Black, {{-150, 40}, {150, 40}}), circle(Blue, 0, -20, 22),
             circle(Red, 0, -20, 10)},
            {arc(Skin, 0, 0, 80, 100, 0, 360, 24), line(Black, {{-30, -20}, {-10, -20}}), line(Black, {{10, -20}, {30, -20}}),
             line(Black, {{-20, 40}, {20, 40}}), line(Black, {{-40, -85}, {-10, -105}, {0, -80}, {15, -100}}),
             line(Blue, {{-120, 180}, {-60, 110}, {60, 110}, {120, 180}}), line(Yellow, {{-60, 110}, {-90, 95}}),
             line(Yellow, {{60, 110}, {90, 95}})}};
}

// Three cards: the tree, a present, Santa himself.
Drawing santa() {
    // Three unrelated scenes rather than one that builds up. The trunk's top at y 112 is just
    // under the tree's foot at 110. In the last card the beard is a lower half ellipse, wider than
    // the face above it.
    return {{line(Green, {{0, -170}, {-60, -90}, {-30, -90}, {-100, 0}, {-60, 0}, {-140, 110}, {140, 110}, {60, 0}, {100, 0},
                          {30, -90}, {60, -90}, {0, -170}}),
             block(Brown, -20, 112, 20, 160), star(Yellow, 0, -170, 22), disc(Red, -40, -40, 11), disc(Blue, 35, -20, 11),
             disc(Red, 60, 70, 11), disc(Blue, -70, 80, 11), disc(Red, 5, 40, 11)},
            {box(Red, -110, -40, 110, 140), box(Red, -125, -80, 125, -40), block(Yellow, -12, -80, 12, 140),
             arc(Yellow, -35, -100, 35, 20, 0, 360, 14), arc(Yellow, 35, -100, 35, 20, 0, 360, 14)},
            {line(Red, {{-100, -40}, {20, -170}, {100, -40}, {-100, -40}}), disc(Silver, 25, -165, 18),
             line(Silver, {{-105, -40}, {105, -40}}), arc(Skin, 0, 10, 80, 60, 0, 360, 20),
             arc(Silver, 0, 40, 100, 120, 0, 180, 20), line(Black, {{-30, 0}, {-20, 0}}), line(Black, {{20, 0}, {30, 0}}),
             disc(Red, 0, 25, 8)}};
}

// The fangs are open at the top, as they hang from the mouth. The second card is a bat, one closed
// stroke of 13 points mirrored around x 0.
Drawing dracula() {
    return {{arc(Silver, 0, 0, 90, 120, 0, 360, 24), line(Black, {{-90, -40}, {-40, -120}, {0, -60}, {40, -120}, {90, -40}}),
             line(Red, {{-40, -10}, {-20, -10}}), line(Red, {{20, -10}, {40, -10}}),
             line(Black, {{-20, 60}, {-12, 85}, {-4, 60}}), line(Black, {{4, 60}, {12, 85}, {20, 60}})},
            {line(Black, {{-150, 0}, {-100, -50}, {-60, -10}, {0, -40}, {60, -10}, {100, -50}, {150, 0}, {90, 20}, {40, 0},
                          {0, 30}, {-40, 0}, {-90, 20}, {-150, 0}})}};
}

// The hat's brim lies on the line where its half ellipse ends, y -70. The moustache is 12 high and
// so gets three rows of block(), at 40, 45 and 50.
Drawing chaplin() {
    return {{arc(Skin, 0, 20, 75, 95, 0, 360, 24), arc(Black, 0, -70, 60, 60, 180, 360, 12), line(Black, {{-95, -70}, {95, -70}}),
             line(Black, {{-35, -20}, {-15, -25}}), line(Black, {{15, -25}, {35, -20}}), disc(Black, -25, 0, 5),
             disc(Black, 25, 0, 5), block(Black, -15, 40, 15, 52), line(Red, {{-20, 72}, {20, 72}}),
             line(Brown, {{120, 170}, {120, -20}, {110, -45}, {90, -45}, {82, -25}})}};
}

// The magnifying glass is two circles around (95, 110). Its handle starts at (66, 138), about 40
// from that centre, so it meets the outer ring.
Drawing sherlockHolmes() {
    return {{arc(Skin, -30, 20, 65, 80, 0, 360, 24), arc(Brown, -30, -45, 70, 55, 180, 360, 14),
             line(Brown, {{-100, -45}, {-150, -30}, {-90, -30}}), line(Brown, {{40, -45}, {90, -30}, {30, -30}}),
             line(Brown, {{-100, -40}, {40, -40}}), line(Brown, {{-30, -100}, {-30, -110}}), disc(Black, -50, 5, 5),
             disc(Black, -10, 5, 5), line(Black, {{-20, 60}, {30, 75}}), box(Brown, 30, 55, 52, 90),
             circle(Grey, 95, 110, 40), circle(LightBlue, 95, 110, 30), line(Black, {{66, 138}, {30, 178}})}};
}

// The upper rings are 105 apart with a radius of 48, which leaves a gap of 9 between them. The
// lower two sit near the gaps and 50 further down, close enough to overlap their neighbours above.
Drawing olympicRings() {
    return {{circle(Blue, -105, -20, 48), circle(Black, 0, -20, 48), circle(Red, 105, -20, 48), circle(Yellow, -52, 30, 48),
             circle(Green, 52, 30, 48)}};
}

// Below the head the formula is written in strokes: an E, an equals sign, an m in two parts, a c
// and a raised 2. The c is an arc from 30 to 330 degrees, which leaves it open to the right.
Drawing einstein() {
    return {{arc(Skin, 0, -40, 60, 75, 0, 360, 24),
             line(Silver, {{-60, -70}, {-100, -110}, {-70, -110}, {-95, -150}, {-50, -125}, {-40, -170}, {-10, -130},
                           {10, -175}, {25, -130}, {55, -165}, {55, -120}, {95, -140}, {70, -100}, {105, -80}, {60, -70}}),
             disc(Black, -22, -50, 5), disc(Black, 22, -50, 5), block(Grey, -30, -15, 30, -5),
             line(Black, {{-120, 120}, {-150, 120}, {-150, 170}, {-120, 170}}), line(Black, {{-150, 145}, {-125, 145}}),
             line(Black, {{-105, 135}, {-80, 135}}), line(Black, {{-105, 152}, {-80, 152}}),
             line(Black, {{-65, 170}, {-65, 140}, {-50, 130}, {-40, 140}, {-40, 170}}),
             line(Black, {{-40, 140}, {-28, 130}, {-15, 140}, {-15, 170}}), arc(Black, 20, 152, 18, 20, 30, 330, 10),
             line(Black, {{50, 110}, {58, 102}, {68, 106}, {66, 116}, {50, 128}, {70, 128}})}};
}

// The nose starts just inside the face, whose right edge is at x 30 (-40 plus 70), and reaches to
// 150. The twig grows from its upper side.
Drawing pinocchio() {
    return {{arc(Skin, -40, 0, 70, 85, 0, 360, 24), line(Skin, {{25, -5}, {150, -20}, {150, -5}, {28, 15}}),
             line(Green, {{110, -14}, {120, -40}, {135, -30}, {112, -14}}), disc(Black, -20, -25, 7),
             line(Yellow, {{-115, -55}, {-40, -175}, {35, -55}, {-115, -55}}), line(Red, {{-40, -175}, {-20, -180}}),
             line(Red, {{-5, -100}, {30, -140}, {50, -130}}), arc(Red, -40, 35, 25, 15, 20, 160, 8),
             disc(Red, -75, 20, 10)}};
}

// The neck bolts touch the sides of the head at x -80 and 80, so a wider head needs them moved.
// The scar is one slanting line crossed by two short stitches.
Drawing frankenstein() {
    return {{line(Green, {{-80, -110}, {80, -110}, {80, 110}, {-80, 110}, {-80, -110}}),
             line(Black, {{-82, -110}, {-82, -70}, {-60, -85}, {-40, -70}, {-20, -85}, {0, -70}, {20, -85}, {40, -70},
                          {60, -85}, {82, -70}, {82, -110}, {-82, -110}}),
             line(Black, {{-50, -40}, {-15, -40}}), line(Black, {{15, -40}, {50, -40}}), disc(Black, -32, -25, 6),
             disc(Black, 32, -25, 6), line(Black, {{-40, 60}, {40, 60}}),
             line(Black, {{-60, 10}, {-20, 20}}), line(Black, {{-50, 6}, {-52, 22}}), line(Black, {{-35, 10}, {-37, 26}}),
             block(Grey, -110, 70, -80, 88), block(Grey, 80, 70, 110, 88), line(DarkGreen, {{-50, 110}, {-50, 170}}),
             line(DarkGreen, {{50, 110}, {50, 170}})}};
}

// The collar is two lower half ellipses around (0, 85), one inside the other. The ornament on the
// forehead starts from the middle of the headband at (0, -95).
Drawing cleopatra() {
    return {{line(Blue, {{-70, -100}, {-95, 120}}), line(Blue, {{70, -100}, {95, 120}}),
             arc(Black, 0, -30, 95, 100, 180, 360, 14), line(Black, {{-95, -30}, {-95, 110}}), line(Black, {{95, -30}, {95, 110}}),
             block(Black, -70, -105, 70, -80), arc(Skin, 0, 0, 65, 85, 0, 360, 24), line(Yellow, {{-90, -95}, {90, -95}}),
             line(Yellow, {{0, -95}, {0, -150}, {15, -160}, {10, -140}}),
             line(Black, {{-45, -20}, {-15, -20}, {-5, -28}}), line(Black, {{15, -20}, {45, -20}, {55, -28}}),
             disc(Black, -28, -14, 5), disc(Black, 28, -14, 5), line(Red, {{-18, 45}, {0, 40}, {18, 45}, {0, 52}, {-18, 45}}),
             arc(Yellow, 0, 85, 60, 25, 0, 180, 10), arc(Blue, 0, 85, 75, 40, 0, 180, 10)}};
}

// Four cards: the forest, the feathered hat, the bow and arrow, the arrow in the bull's-eye.
Drawing robinHood() {
    Card forest;
    // `h` is a tree's height above its foot at y 95, so the tops are at -105, -155 and -125.
    for (auto [x, h] : {P{-105, 200}, P{0, 250}, P{105, 220}}) {
        // The trunk starts at 90, 5 above the tree's foot, so no gap shows between them.
        forest.push_back(block(Brown, x - 8, 90, x + 8, 160));
        forest.push_back(line(DarkGreen, {{x - 48, 95}, {x, 95 - h}, {x + 48, 95}, {x - 48, 95}}));
    }
    forest.push_back(line(Green, {{-160, 162}, {160, 162}}));
    // The feather starts at (0, -60), inside the hat's outline near its peak, and sweeps back to
    // the left.
    const Card hat{line(Green, {{-130, 60}, {10, -80}, {140, 30}, {-130, 60}}), line(Red, {{0, -60}, {-90, -160}, {-125, -125}})};
    // Shooting to the left.
    const Card bow{arc(Brown, -40, 0, 110, 150, 70, 290, 16), line(Black, {{-3, -142}, {-3, 142}}), line(Brown, {{140, 0}, {-150, 0}}),
                   line(Grey, {{-150, 0}, {-135, -12}, {-165, 0}, {-135, 12}, {-150, 0}}), line(Red, {{140, 0}, {155, -15}}),
                   line(Red, {{140, 0}, {155, 15}}), line(Red, {{125, 0}, {140, -15}}), line(Red, {{125, 0}, {140, 15}})};
    // Rings of radius 130, 100, 70 and 40 alternate in colour around the filled middle. The
    // arrow's shaft runs from the centre to (120, -110); the second pair of feathers starts at
    // (108, -99), which is on that line.
    Card target{circle(Red, 0, 0, 130), circle(Silver, 0, 0, 100), circle(Red, 0, 0, 70), circle(Silver, 0, 0, 40),
                disc(Red, 0, 0, 15), line(Brown, {{0, 0}, {120, -110}}), line(Red, {{120, -110}, {115, -135}}),
                line(Red, {{120, -110}, {145, -115}}), line(Red, {{108, -99}, {103, -124}}), line(Red, {{108, -99}, {133, -104}})};
    return {forest, hat, bow, target};
}

// One row of the table below. It holds the function, not the finished drawing, so strokes are made
// only when the samples are asked for.
struct Theme {
    // This pair is passed on without a check here, so a row must name a subcategory that belongs
    // to its category in the catalogue.
    int category;
    int subcategory;
    // Set for one row in each category, so the samples include riddles that are not accepted yet
    // and that safe mode leaves out.
    bool pending;
    Drawing (*draw)();
    // all() reads this by the language's index. The order must match kLanguages, and a new
    // language needs a seventh name in every row; a name left out would be a null pointer.
    std::array<const char*, 6> names;  // in the order of kLanguages
};

// Twelve a category; the same drawing serves every language, with the answer in that language.
const Theme kThemes[] = {
    // Places
    {1, 4, false, island, {"Island", "Isla", "Île", "Ilha", "Insel", "Isola"}},
    {1, 4, false, volcano, {"Volcano", "Volcán", "Volcan", "Vulcão", "Vulkan", "Vulcano"}},
    {1, 9, false, pyramid, {"Pyramid", "Pirámide", "Pyramide", "Pirâmide", "Pyramide", "Piramide"}},
    {1, 4, true, mountain, {"Mountain", "Montaña", "Montagne", "Montanha", "Berg", "Montagna"}},
    {1, 9, false, bigBen, {"Big Ben", "Big Ben", "Big Ben", "Big Ben", "Big Ben", "Big Ben"}},
    {1, 9, false, leaningTower,
     {"Leaning Tower of Pisa", "Torre de Pisa", "Tour de Pise", "Torre de Pisa", "Schiefer Turm von Pisa", "Torre di Pisa"}},
    {1, 9, false, statueOfLiberty,
     {"Statue of Liberty", "Estatua de la Libertad", "Statue de la Liberté", "Estátua da Liberdade", "Freiheitsstatue",
      "Statua della Libertà"}},
    {1, 4, false, desert, {"Desert", "Desierto", "Désert", "Deserto", "Wüste", "Deserto"}},
    {1, 4, false, waterfall, {"Waterfall", "Cascada", "Cascade", "Cachoeira", "Wasserfall", "Cascata"}},
    {1, 6, false, japan, {"Japan", "Japón", "Japon", "Japão", "Japan", "Giappone"}},
    {1, 5, false, venice, {"Venice", "Venecia", "Venise", "Veneza", "Venedig", "Venezia"}},
    {1, 4, false, northPole, {"North Pole", "Polo Norte", "Pôle Nord", "Polo Norte", "Nordpol", "Polo Nord"}},
    // Entertainment
    {2, 10, false, titanic, {"Titanic", "Titanic", "Titanic", "Titanic", "Titanic", "Titanic"}},
    {2, 10, false, jaws, {"Jaws", "Tiburón", "Les Dents de la mer", "Tubarão", "Der weiße Hai", "Lo squalo"}},
    {2, 12, false, submarine,
     {"Yellow Submarine", "Yellow Submarine", "Yellow Submarine", "Yellow Submarine", "Yellow Submarine", "Yellow Submarine"}},
    {2, 10, true, starWars,
     {"Star Wars", "La guerra de las galaxias", "La Guerre des étoiles", "Guerra nas Estrelas", "Krieg der Sterne",
      "Guerre stellari"}},
    {2, 10, false, harryPotter, {"Harry Potter", "Harry Potter", "Harry Potter", "Harry Potter", "Harry Potter", "Harry Potter"}},
    {2, 10, false, findingNemo,
     {"Finding Nemo", "Buscando a Nemo", "Le Monde de Nemo", "Procurando Nemo", "Findet Nemo", "Alla ricerca di Nemo"}},
    {2, 10, false, lionKing,
     {"The Lion King", "El rey león", "Le Roi lion", "O Rei Leão", "Der König der Löwen", "Il re leone"}},
    {2, 10, false, jurassicPark,
     {"Jurassic Park", "Jurassic Park", "Jurassic Park", "Jurassic Park", "Jurassic Park", "Jurassic Park"}},
    {2, 10, false, singingInTheRain,
     {"Singin' in the Rain", "Cantando bajo la lluvia", "Chantons sous la pluie", "Cantando na Chuva",
      "Singin' in the Rain", "Cantando sotto la pioggia"}},
    {2, 12, false, purpleRain, {"Purple Rain", "Purple Rain", "Purple Rain", "Purple Rain", "Purple Rain", "Purple Rain"}},
    {2, 10, false, ghostbusters,
     {"Ghostbusters", "Cazafantasmas", "SOS Fantômes", "Os Caça-Fantasmas", "Ghostbusters", "Ghostbusters"}},
    {2, 11, false, spongeBob, {"SpongeBob", "Bob Esponja", "Bob l'éponge", "Bob Esponja", "SpongeBob", "SpongeBob"}},
    // Society
    {3, 19, false, superman, {"Superman", "Superman", "Superman", "Superman", "Superman", "Superman"}},
    {3, 18, false, napoleon, {"Napoleon", "Napoleón", "Napoléon", "Napoleão", "Napoleon", "Napoleone"}},
    {3, 19, false, santa, {"Santa Claus", "Papá Noel", "Père Noël", "Papai Noel", "Weihnachtsmann", "Babbo Natale"}},
    {3, 19, true, dracula, {"Dracula", "Drácula", "Dracula", "Drácula", "Dracula", "Dracula"}},
    {3, 14, false, chaplin,
     {"Charlie Chaplin", "Charlie Chaplin", "Charlot", "Charlie Chaplin", "Charlie Chaplin", "Charlie Chaplin"}},
    {3, 19, false, sherlockHolmes,
     {"Sherlock Holmes", "Sherlock Holmes", "Sherlock Holmes", "Sherlock Holmes", "Sherlock Holmes", "Sherlock Holmes"}},
    {3, 16, false, olympicRings,
     {"Olympic Games", "Juegos Olímpicos", "Jeux olympiques", "Jogos Olímpicos", "Olympische Spiele", "Giochi olimpici"}},
    {3, 13, false, einstein, {"Einstein", "Einstein", "Einstein", "Einstein", "Einstein", "Einstein"}},
    {3, 19, false, pinocchio, {"Pinocchio", "Pinocho", "Pinocchio", "Pinóquio", "Pinocchio", "Pinocchio"}},
    {3, 19, false, frankenstein,
     {"Frankenstein", "Frankenstein", "Frankenstein", "Frankenstein", "Frankenstein", "Frankenstein"}},
    {3, 18, false, cleopatra, {"Cleopatra", "Cleopatra", "Cléopâtre", "Cleópatra", "Kleopatra", "Cleopatra"}},
    {3, 19, false, robinHood, {"Robin Hood", "Robin Hood", "Robin des Bois", "Robin Hood", "Robin Hood", "Robin Hood"}},
};

}  // namespace

std::vector<SampleRiddle> SampleRiddles::all() {
    std::vector<SampleRiddle> out;
    // Languages are the outer loop, so a language's riddles stay together: 36 rows a language, the
    // second one starting at index 36. Six languages make 216 riddles, 18 of them pending.
    for (std::size_t l = 0; l < kLanguages.size(); ++l) {
        for (const auto& t : kThemes) {
            // The drawing is made and encoded afresh for each language. The draw functions take no
            // input and keep no state, so the string is the same in all of them; only the language
            // and the answer differ.
            out.push_back({std::string(kLanguages[l]), t.category, t.subcategory, t.names[l],
                           t.pending ? "pending" : "accepted", riddle::DrawingString::write(t.draw())});
        }
    }
    return out;
}

}  // namespace server
