#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class TextField;
}

namespace game {

// One row of the drop-down's open list, in the game's type: 24, slate, left
// aligned 10 units in.
class CustomCellRenderer : public platform::Sprite {
public:
    CustomCellRenderer(double width, double height);

    void setLabel(const std::string& text);
    std::string label() const;
    void setHighlighted(bool on);
    void setSelected(bool on);
    int index = -1;

private:
    void redraw();
    void onOver();
    void onOut();
    platform::TextField* field() const;
    double w_, h_;
    bool highlighted_ = false;
    bool selected_ = false;
};

}  // namespace game
