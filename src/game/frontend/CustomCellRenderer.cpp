/*
 * Draws one list row and keeps its look in step with two flags, highlighted and selected. The
 * pointer handlers change the first and the owner may set either; both setters end in redraw(),
 * which paints the row from the two flags together. The text is a child field found by its name,
 * label.
 */
#include "game/frontend/CustomCellRenderer.h"

#include "game/art/Type.h"
#include "game/art/WidgetArt.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::PointerEvent;
using platform::TextField;
namespace wa = art::widgets;

CustomCellRenderer::CustomCellRenderer(double width, double height) : w_(width), h_(height) {
    auto t = std::make_shared<TextField>();
    t->setName("label");
    t->setSelectable(false);
    t->setDefaultTextFormat(wa::comboFormat());
    // The field starts 10 units in and ends 4 before the right edge: a 310-unit row gives it 296.
    t->setBoxSize(width - wa::COMBO_TEXT_LEFT - 4, height);
    t->setX(wa::COMBO_TEXT_LEFT);
    addChild(t);
    setMouseChildren(false);
    setButtonMode(true);
    redraw();
    addEventListener(PointerEvent::MOUSE_OVER, this, &CustomCellRenderer::onOver);
    addEventListener(PointerEvent::MOUSE_OUT, this, &CustomCellRenderer::onOut);
}

TextField* CustomCellRenderer::field() const { return child<TextField>("label"); }

void CustomCellRenderer::setLabel(const std::string& text) {
    if (auto* t = field()) {
        t->setText(text);
        // Centred again after each change of text, on the middle of the row's height.
        art::centerTextOn(*t, h_ / 2);
    }
}

std::string CustomCellRenderer::label() const { return field() ? field()->text() : std::string(); }

void CustomCellRenderer::setHighlighted(bool on) {
    highlighted_ = on;
    redraw();
}

void CustomCellRenderer::setSelected(bool on) {
    selected_ = on;
    redraw();
}

void CustomCellRenderer::redraw() { wa::drawComboRow(graphics(), w_, h_, highlighted_, selected_); }
void CustomCellRenderer::onOver() { setHighlighted(true); }
void CustomCellRenderer::onOut() { setHighlighted(false); }

}  // namespace game
