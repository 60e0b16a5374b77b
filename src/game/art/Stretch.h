#pragma once

#include "game/art/Shapes.h"
#include "platform/display/Shape.h"

namespace game::art {

// A rounded panel redrawn, not stretched, when its width or height is set,
// so its corners stay round; its origin is its left (or centre) edge.
class Stretch : public platform::Shape {
public:
    enum class Anchor { Left, Center };
    struct Look {
        double width;
        double height;
        double radius;
        Color face;
        Color lip;
        Anchor anchor = Anchor::Left;
    };
    explicit Stretch(const Look& look);
    void setWidth(double w) override;
    void setHeight(double h) override;
    double boxWidth() const { return w_; }

private:
    void redraw();
    double w_, h_, r_;
    Color face_, lip_;
    Anchor anchor_;
};

}  // namespace game::art
