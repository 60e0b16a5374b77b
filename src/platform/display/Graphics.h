#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/display/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

class DisplayObject;

enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Miter, Bevel };

struct GradientStop {
    double ratio;  // 0..1
    std::uint32_t color;
    double alpha;
};

// Vector drawing commands kept as a list and replayed by the renderer.
// Colours are 0xRRGGBB with a separate alpha 0..1.
class Graphics {
public:
    struct LineStyle {
        double thickness;  // <= 0 or NaN: no line
        std::uint32_t color;
        double alpha;
        CapsStyle caps;
        JointStyle joints;
    };
    struct SolidFill {
        std::uint32_t color;
        double alpha;
    };
    struct LinearGradient {
        double x0, y0, x1, y1;
        std::vector<GradientStop> stops;
    };
    struct RadialGradient {
        double cx, cy, radius;
        std::vector<GradientStop> stops;
    };
    struct NoLine {};
    struct EndFill {};
    struct MoveTo { double x, y; };
    struct LineTo { double x, y; };
    struct CurveTo { double cx, cy, x, y; };
    struct RectCmd { double x, y, w, h, rx, ry; };
    struct EllipseCmd { double cx, cy, rx, ry; };
    using Command = std::variant<LineStyle, NoLine, SolidFill, LinearGradient, RadialGradient, EndFill, MoveTo,
                                 LineTo, CurveTo, RectCmd, EllipseCmd>;

    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}

    void clear();
    void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1, CapsStyle caps = CapsStyle::Round,
                   JointStyle joints = JointStyle::Round);
    void noLine();
    void beginFill(std::uint32_t color, double alpha = 1);
    void beginLinearGradient(double x0, double y0, double x1, double y1, std::vector<GradientStop> stops);
    void beginRadialGradient(double cx, double cy, double radius, std::vector<GradientStop> stops);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Quadratic curve through control point (cx, cy).
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    // Corner ellipse of ew x eh (eh defaults to ew).
    void drawRoundRect(double x, double y, double w, double h, double ew, double eh = -1);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double x, double y, double w, double h);

    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    // Bounds of everything drawn, strokes included, in the owner's space.
    Rect bounds() const { return bounds_; }
    // The bounds with what strokes draw past them: miter spikes and the
    // corners of square caps (bounds pad by half the line width only).
    Rect inkBounds() const;
    // Counts clear() calls: the list only grew while this stays the same.
    std::uint64_t generation() const { return generation_; }

    // Replays commands [from, to) onto `cr` (in the owner's space).
    // Starting mid-list needs the state at `from`: replay() tracks it itself
    // when from == 0; incremental drawing uses ReplayState.
    struct ReplayState {
        LineStyle line{0, 0, 1, CapsStyle::Round, JointStyle::Round};
        bool hasLine = false;
        int fillKind = 0;  // 0 none, 1 solid, 2 linear, 3 radial
        std::size_t fillIndex = 0;
        Point pen{};
        bool penSet = false;
        std::size_t next = 0;  // first command not drawn yet
        bool openFill = false;  // a fill is open: its area is unknown until it ends
    };
    void replay(cairo_t* cr, ReplayState& state, std::size_t to) const;
    void replay(cairo_t* cr) const;
    // Whether a local point lies in a filled area or on a stroke.
    bool hitTest(Point p) const;

private:
    void push(Command c);
    void grow(double x, double y, double pad);
    DisplayObject* owner_;
    std::vector<Command> commands_;
    Rect bounds_{};
    bool hasBounds_ = false;
    double pad_ = 0;
    double reach_ = 0;  // how far strokes reach past bounds_
    Point pen_{};
    std::uint64_t generation_ = 0;
};

}  // namespace platform
