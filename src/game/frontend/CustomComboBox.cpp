/*
 * Runs a drop-down whose closed box is drawn in its own graphics, while its open list hangs on a
 * separate pop-up layer. open() builds a click-catching cover and the rows afresh from items_,
 * rowsShown() picks the row count and the side, and place() turns the box's position into the
 * layer's units. A tap on a row goes through onRow(), which closes the list, stores the index and
 * reports a change. list_ doubles as the open flag, and close() undoes what open() set up, also
 * when the box leaves the stage.
 */
#include "game/frontend/CustomComboBox.h"

#include <algorithm>
#include <cmath>

#include "game/art/HeaderArt.h"
#include "game/art/Type.h"
#include "game/art/WidgetArt.h"
#include "game/frontend/CustomCellRenderer.h"
#include "game/frontend/LiquidComponent.h"
#include "game/frontend/Scrollbar.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::PointerEvent;
using platform::Sprite;
using platform::TextField;
namespace wa = art::widgets;

CustomComboBox::CustomComboBox(double width, double height) : w_(width), h_(height) {
    rowCount = wa::COMBO_ROW_COUNT;
    rowHeight = wa::COMBO_ROW_HEIGHT;
    wa::drawComboBox(graphics(), w_, h_, false);
    auto t = std::make_shared<TextField>();
    t->setName("textField");
    t->setSelectable(false);
    t->setDefaultTextFormat(wa::comboFormat());
    // The text ends where the arrow's square begins: a 320 x 48 box gets a field 260 wide, from x
    // 12 to 272.
    t->setBoxSize(w_ - h_ - 12, h_);
    t->setX(12);
    addChild(t);
    setMouseChildren(false);
    setButtonMode(true);
    addEventListener(PointerEvent::CLICK, this, &CustomComboBox::toggle);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &CustomComboBox::onRemoved);
    showSelection();
}

CustomComboBox::~CustomComboBox() {
    // The open list lives on the display root; take it away with us.
    if (list_ && list_->parent()) list_->parent()->removeChild(list_.get());
    if (cover_ && cover_->parent()) cover_->parent()->removeChild(cover_.get());
}

TextField* CustomComboBox::textField() const { return child<TextField>("textField"); }

void CustomComboBox::addItem(Item item) {
    items_.push_back(std::move(item));
    // Rows are made in open() alone, so a list already showing is rebuilt to include the new item.
    if (isOpen()) {
        close();
        open();
    }
}

void CustomComboBox::removeAll() {
    close();
    items_.clear();
    selected_ = -1;
    showSelection();
}

const CustomComboBox::Item* CustomComboBox::getItemAt(int index) const {
    if (index < 0 || index >= length()) return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

void CustomComboBox::setPrompt(std::string p) {
    prompt_ = std::move(p);
    showSelection();
}

// Any index outside the items means no selection. No CHANGE is sent from here; that is left to
// onRow(), so setting the index in code stays silent.
void CustomComboBox::setSelectedIndex(int index) {
    selected_ = index >= 0 && index < length() ? index : -1;
    showSelection();
}

void CustomComboBox::showSelection() {
    auto* t = textField();
    if (!t) return;
    const Item* item = selectedItem();
    // A long name shrinks to stay clear of the arrow.
    const double size = wa::comboFormat().size.value_or(24);
    // The font stops shrinking at 60 percent, from 24 down to 14.4.
    art::setFittedText(*t, item ? item->label : prompt_, size, size * 0.6);
    // Three units above the middle, where the type sits best.
    art::centerTextOn(*t, h_ / 2 - 3);
}

void CustomComboBox::toggle() {
    if (isOpen())
        close();
    else
        open();
}

void CustomComboBox::open() {
    auto* host = popUpLayer(*this);
    if (!host || isOpen() || items_.empty()) return;

    // The cover goes in before the list and so lies under it: a click on a row reaches the row,
    // one beside the list closes it. Its fill is fully transparent.
    cover_ = std::make_shared<Sprite>();
    cover_->setName("comboCover");
    cover_->graphics().beginFill(0, 0);
    cover_->graphics().drawRect(-10000, -10000, 20000, 20000);
    cover_->graphics().endFill();
    cover_->addEventListener(PointerEvent::CLICK, this, &CustomComboBox::close);
    host->addChild(cover_);

    double m = wa::COMBO_MARGIN;
    // This also sets opensUp_, which place() reads below, so it must run first. Four rows of 48
    // with margins of 5 make a list 202 high.
    const int shown = rowsShown(*host, m);
    double listH = shown * rowHeight + 2 * m;
    list_ = std::make_shared<Sprite>();
    list_->setName("comboList");
    wa::drawComboList(list_->graphics(), w_, listH);
    auto content = std::make_shared<Sprite>();
    content->setName("rows");
    for (int i = 0; i < length(); ++i) {
        auto row = std::make_shared<CustomCellRenderer>(w_ - 2 * m, rowHeight);
        row->index = i;
        row->setName("row" + std::to_string(i));
        row->setLabel(items_[static_cast<std::size_t>(i)].label);
        row->setSelected(i == selected_);
        row->setY(i * rowHeight);
        row->addEventListener(PointerEvent::CLICK, this, &CustomComboBox::onRow);
        content->addChild(row);
    }
    content->setPosition(m, m);
    list_->addChild(content);
    // The mask has the height of the visible rows and goes to the scroller along with the content
    // it moves.
    if (length() > shown) {
        auto mask = std::make_shared<platform::Shape>();
        mask->graphics().beginFill(0xFFFFFF);
        mask->graphics().drawRect(m, m, w_ - 2 * m, shown * rowHeight);
        mask->graphics().endFill();
        list_->addChild(mask);
        auto scroller = std::make_shared<Scrollbar>();
        scroller->setName("scroller");
        scroller->setPosition(w_ - wa::SCROLLBAR_WIDTH - 4, m);
        list_->addChild(scroller);
        scroller->init(content, shown * rowHeight, rowHeight, mask);
    }
    listHeight_ = listH;
    host->addChild(list_);
    place();
    // A resize moves and rescales the open list; its row count and side stay as chosen here. The
    // stage is remembered so that close() can unsubscribe without asking the box for its stage
    // again.
    if (auto* s = stage()) {
        resizeStage_ = platform::WeakRef(s);
        s->addEventListener(Event::RESIZE, this, &CustomComboBox::place);
    }
    graphics().clear();
    wa::drawComboBox(graphics(), w_, h_, true);
}

CustomComboBox::Room CustomComboBox::roomIn(const platform::DisplayObject& layer) const {
    // Everything in the pop-up layer's units: the box's place and scale there, and
    // the screen's lower edge and the header band's there.
    platform::Matrix toLayer = transformTo(&layer);
    Room r;
    r.corner = toLayer.apply(platform::Point{0, 0});
    // The floor of 0.01 keeps the division by scale in rowsShown() away from zero.
    r.scale = std::max(0.01, toLayer.a);
    if (auto* s = stage()) {
        r.screenH = layer.globalToLocal({0, double(s->stageHeight())}).y;
        // The layer is laid out in the screen's units, as the header is.
        r.headerBottom = layer.globalToLocal({0, 0}).y + art::header::BAR_HEIGHT;
    }
    return r;
}

int CustomComboBox::rowsShown(const platform::DisplayObject& rootObj, double margin) {
    const int wanted = std::min(rowCount, length());
    const Room r = roomIn(rootObj);
    opensUp_ = false;
    // Without a stage the screen's height is unknown, so the full count is used and the list opens
    // downwards.
    if (r.screenH <= 0) return wanted;
    // Below the box, or above it, never over the header's band; where neither
    // takes the whole list, the side with more room shows what fits and scrolls.
    auto fit = [&](double room) {
        // Room is in layer units and rows are in the box's own, hence the division by scale. At
        // scale 1 a room of 246 gives (246 - 10) / 48, so 4 whole rows.
        return static_cast<int>(std::floor((room / r.scale - 2 * margin) / rowHeight));
    };
    const int below = fit(r.screenH - LIST_GAP * r.scale - (r.corner.y + h_ * r.scale));
    const int above = fit(r.corner.y - r.headerBottom - LIST_GAP * r.scale);
    if (below >= wanted) return wanted;
    if (above >= wanted) {
        opensUp_ = true;
        return wanted;
    }
    opensUp_ = above > below;
    // At least one row shows even where neither side has room for it. The clamp needs wanted to be
    // 1 or more: open() turns away an empty list, and rowCount must not drop below 1.
    return std::clamp(std::max(above, below), 1, wanted);
}

void CustomComboBox::place() {
    auto* layer = list_ ? list_->parent() : nullptr;
    if (!layer) return;
    const Room r = roomIn(*layer);
    list_->setScale(r.scale);
    // listHeight_ is unscaled. A list 202 high at scale 0.5 takes 101, so opening upwards from a
    // box at y 500 puts its top at 399.
    const double listH = listHeight_ * r.scale;
    list_->setPosition(r.corner.x, opensUp_ ? r.corner.y - listH : r.corner.y + h_ * r.scale);
}

// Can be called with nothing open, as removeAll() does: the checks skip what is absent and the
// closed box is simply redrawn.
void CustomComboBox::close() {
    if (auto pin = resizeStage_.pin())
        if (auto* d = dynamic_cast<platform::EventDispatcher*>(pin.get()))
            d->removeEventListener(Event::RESIZE, this, &CustomComboBox::place);
    resizeStage_ = {};
    if (list_ && list_->parent()) list_->parent()->removeChild(list_.get());
    if (cover_ && cover_->parent()) cover_->parent()->removeChild(cover_.get());
    list_.reset();
    cover_.reset();
    graphics().clear();
    wa::drawComboBox(graphics(), w_, h_, false);
}

std::vector<CustomCellRenderer*> CustomComboBox::rows() const {
    std::vector<CustomCellRenderer*> out;
    if (!list_) return out;
    if (auto* content = list_->child<Sprite>("rows"))
        for (auto& c : content->children())
            if (auto* r = dynamic_cast<CustomCellRenderer*>(c.get())) out.push_back(r);
    return out;
}

void CustomComboBox::onRow(PointerEvent& e) {
    auto* row = dynamic_cast<CustomCellRenderer*>(e.currentTarget());
    if (!row) return;
    int before = selected_;
    // The index is read before close(), which drops the list that holds the row. CHANGE goes out
    // last, so listeners find the list closed and the new selection in place; picking the selected
    // row again sends nothing.
    int index = row->index;
    close();
    setSelectedIndex(index);
    if (selected_ != before) dispatchEvent(CHANGE);
}

// The list and cover have another parent, so they would stay on screen after the box has gone.
void CustomComboBox::onRemoved() { close(); }

}  // namespace game
