#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/art/Palette.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

// The shape helpers every symbol is drawn with, so the whole game shares
// one set of corners, shadows and strokes.
namespace game::art {

using platform::Graphics;
using platform::Point;
using palette::Color;

// Corner radius of cards and panels.
inline constexpr double CARD_RADIUS = 18;

void roundRect(Graphics& g, double x, double y, double w, double h, double r, Color c, double alpha = 1);
// A rounded rectangle whose ends are half circles.
void pill(Graphics& g, double x, double y, double w, double h, Color c, double alpha = 1);
void circle(Graphics& g, double cx, double cy, double r, Color c, double alpha = 1);
void ellipse(Graphics& g, double cx, double cy, double rx, double ry, Color c, double alpha = 1);
void ring(Graphics& g, double cx, double cy, double r, double thickness, Color c, double alpha = 1);
void polygon(Graphics& g, const std::vector<Point>& pts, Color c, double alpha = 1);
// A star of `points` tips; rotation in degrees (0: a tip straight up).
void star(Graphics& g, double cx, double cy, double outer, double inner, int points, Color c, double alpha = 1,
          double rotation = 0);
// A thick stroke with round ends through the points.
void stroke(Graphics& g, const std::vector<Point>& pts, double width, Color c, double alpha = 1);
// A stroke along quadratic segments: pts = start, control, end, control, end...
void curve(Graphics& g, const std::vector<Point>& pts, double width, Color c, double alpha = 1);

// A blurred-looking shadow under a rounded rectangle (stacked translucent layers),
// dropped `dy` below it.
void softShadow(Graphics& g, double x, double y, double w, double h, double r, double dy = 4, double spread = 8,
                double alpha = 0.16);
// A white card with a soft shadow and a hairline edge.
void cardPanel(Graphics& g, double x, double y, double w, double h, double r = CARD_RADIUS, Color fill = palette::white);

// Look of a chunky pill button in one pointer state.
enum class ButtonState { Up, Over, Down };
// A pill of w x h with a darker lip below and a glossy top; its top-left is (x, y).
void chunkyPill(Graphics& g, double x, double y, double w, double h, Color c, ButtonState state);
// The same for a round button of radius r centred on (cx, cy).
void chunkyCircle(Graphics& g, double cx, double cy, double r, Color c, ButtonState state);
// How far a pressed button's face sinks (captions sink with it).
inline constexpr double PRESS_DEPTH = 3;
inline constexpr double LIP_DEPTH = 5;

// A new shape, optionally named.
std::shared_ptr<platform::Shape> newShape(const std::string& name = {});

// A raised panel filling x, y, w x h: a face over a lip showing along its
// lower edge, corners of r (at most half the height).
void raisedPanel(Graphics& g, double x, double y, double w, double h, double r, Color face, Color lip);

// A drawing redrawn, not stretched, when its width or height is set, so corners
// stay round: `draw` paints a box of w x h from the origin. Setting a size sets
// the box's; what the drawing adds outside the box (a shadow) is not counted.
// A size of 0 draws nothing; a negative or non-finite one is ignored.
template <class Base>
class Redrawn : public Base {
public:
    using Draw = std::function<void(Graphics& g, double w, double h)>;
    Redrawn(double w, double h, Draw draw);
    void setWidth(double w) override;
    void setHeight(double h) override;
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }

private:
    void redraw();
    double w_, h_;
    Draw draw_;
};

// A pointer target of its own: a bar or panel that keeps taps from what lies below.
using Resizable = Redrawn<platform::Sprite>;
// Part of its parent's content, as any shape.
using ResizableShape = Redrawn<platform::Shape>;

extern template class Redrawn<platform::Sprite>;
extern template class Redrawn<platform::Shape>;

}  // namespace game::art
