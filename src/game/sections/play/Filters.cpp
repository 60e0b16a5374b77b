/*
 * Builds the filter bar, keeps its ticks in step with the settings and runs the pop-up list that
 * changes them. The constructor takes the cover and the list out of the artwork and holds them by
 * shared pointer, so opening and closing only puts them on the pop-up layer or takes them off. A
 * tap on a row writes the new value to Data first, then the ticks are read back from there, so bar
 * and list agree. Layout runs separately through setScreenSize, which places the list even while
 * it is closed.
 */
#include "game/sections/play/Filters.h"

#include <algorithm>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/PlayArt.h"
#include "game/art/PlayFiltersArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::DisplayObject;
using platform::Event;
using platform::MovieClip;
using platform::PointerEvent;
using platform::TextField;

namespace {

// A missing value counts as on and surplus ones are cut, so callers can index the result by
// category without a size check.
std::vector<bool> filterValues() {
    std::vector<bool> v = Data::data ? Data::data->filterArray() : std::vector<bool>{};
    // Always one value per category, whatever the settings held.
    v.resize(Data::CATEGORY_COUNT, true);
    return v;
}

bool safeValue() { return Data::data && Data::data->safeMode(); }

void noTouches(DisplayObject* o) {
    if (!o) return;
    o->setMouseEnabled(false);
    if (auto* c = dynamic_cast<platform::Container*>(o)) c->setMouseChildren(false);
}

}  // namespace

Filters::Filters() {
    setName("headerFilters");
    art::play::buildFilters(*this);
    filterTitle = getChildByName("filterTitle");
    filterBackground = getChildByName("filterBackground");
    filterOptions = child<MovieClip>("filterOptions");
    if (filterOptions) {
        tapa = filterOptions->childByName("tapa");
        filterPopup = std::dynamic_pointer_cast<MovieClip>(filterOptions->childByName("filterPopup"));
        // The shared pointers above already hold both pieces, so taking them off the tree does not
        // destroy them.
        if (tapa) filterOptions->removeChild(tapa.get());
        if (filterPopup) filterOptions->removeChild(filterPopup.get());
    }
    if (tapa) tapa->addEventListener(PointerEvent::CLICK, this, &Filters::closeFilters);
    // Runs once here and again whenever the bar comes onto the stage, which renews the texts and
    // category names.
    init();
    addEventListener(Event::ADDED_TO_STAGE, this, &Filters::init);
    setCacheAsBitmap(true);
}

// The overlays may lie in a tree that is being torn down with this bar, so it leaves them be.
Filters::~Filters() = default;

// No flag is kept: the list is open exactly while it has a parent, so opening and closing have no
// second state to update.
bool Filters::isOpen() const { return filterPopup && filterPopup->parent() != nullptr; }

// The text goes in first because both widths follow from its measured width. With the box at x 30
// and a text 80 wide, the tap area becomes 135 wide and the box 100.
void Filters::prepareRow(MovieClip* row, const std::string& text) {
    if (!row) return;
    row->setMouseChildren(false);
    row->setButtonMode(true);
    auto* box = row->child<TextField>("box");
    auto* area = row->getChildByName("areaClick");
    if (!box) return;
    box->setText(text);
    const double w = box->textWidth();
    if (area) area->setWidth(box->x() + w + 25);
    box->setBoxSize(w + 20, box->boxHeight());
}

void Filters::init() {
    if (!filterOptions) return;
    auto* label = filterOptions->child<TextField>("filterTolvos");
    if (label) label->setText(Copies::getCopy("filterTolvos"));
    if (auto* f0 = filterOptions->getChildByName("f0"); f0 && label) f0->setX(label->x() + label->textWidth() + 20);

    // The whole bar is one button.
    setMouseChildren(false);
    setButtonMode(true);
    addEventListener(PointerEvent::CLICK, this, &Filters::openFilters);

    // Without Data the reference binds to an empty temporary, which lives as long as the reference
    // does.
    const auto& categories = Data::data ? Data::data->categoryArray() : std::vector<Category>{};
    // An empty category list still prepares every row, with blank texts; a short list prepares
    // only as many rows as it has names.
    const int count = std::min<int>(Data::CATEGORY_COUNT, categories.empty() ? Data::CATEGORY_COUNT
                                                                             : static_cast<int>(categories.size()));
    for (int i = 0; i < count; ++i) {
        const std::string name = art::play::numbered("f", i);
        // Each indicator starts 20 past the right edge of the one before, so the loop must go left
        // to right from f0, placed above. A previous one at x 100 and 40 wide puts the next at
        // 160.
        if (i > 0) {
            auto* prev = filterOptions->getChildByName(art::play::numbered("f", i - 1));
            if (auto* f = filterOptions->getChildByName(name); f && prev) f->setX(prev->x() + prev->width() + 20);
        }
        if (!filterPopup) continue;
        auto* row = filterPopup->child<MovieClip>(name);
        prepareRow(row, static_cast<std::size_t>(i) < categories.size() ? categories[static_cast<std::size_t>(i)].name
                                                                        : std::string());
        // The mark beside the row is closed to the pointer, so it takes no taps itself.
        noTouches(filterPopup->getChildByName(art::play::numbered("i", i)));
        if (row) row->addEventListener(PointerEvent::CLICK, this, &Filters::clic);
    }
    setCategoryTicks();
    if (filterPopup) {
        auto* safe = filterPopup->child<MovieClip>("fSafe");
        prepareRow(safe, Copies::getCopy("safeMode"));
        if (safe) safe->addEventListener(PointerEvent::CLICK, this, &Filters::clicSafe);
    }
    setSafeTicks();
}

// The bar and the list use the same child names, so one pass sets both. The bar is cached as a
// bitmap, hence the invalidate after the ticks change.
void Filters::setCategoryTicks() {
    const auto values = filterValues();
    for (int i = 0; i < Data::CATEGORY_COUNT; ++i) {
        const std::string name = art::play::numbered("f", i);
        const bool on = values[static_cast<std::size_t>(i)];
        if (filterOptions) art::play::setTick(filterOptions->getChildByName(name), on);
        if (filterPopup) art::play::setTick(filterPopup->getChildByName(name), on);
    }
    invalidate();
}

void Filters::setSafeTicks() {
    const bool on = safeValue();
    if (filterOptions) art::play::setTick(filterOptions->getChildByName("fSafe"), on);
    if (filterPopup) art::play::setTick(filterPopup->getChildByName("fSafe"), on);
    invalidate();
}

void Filters::showFilterValues() {
    setCategoryTicks();
    setSafeTicks();
}

void Filters::openFilters() {
    MultiLanguageButton::playBeep();
    auto* layer = popUpLayer(*this);
    if (!layer || !tapa || !filterPopup) return;
    // The cover goes in before the list, so the list lies above it and its rows can be tapped.
    layer->addChild(tapa);
    layer->addChild(filterPopup);
}

void Filters::clic(PointerEvent& e) {
    auto* row = dynamic_cast<DisplayObject*>(e.currentTarget());
    if (!row || !Data::data) return;
    const std::string& name = row->name();
    // The category index is read from the row's name: "f3" gives 3. Exactly two characters are
    // accepted, so "fSafe" and other longer names are turned away.
    if (name.size() < 2 || name[0] != 'f') return;
    const int i = name[1] - '0';
    if (i < 0 || i >= Data::CATEGORY_COUNT || name.size() != 2) return;
    auto values = filterValues();
    values[static_cast<std::size_t>(i)] = !values[static_cast<std::size_t>(i)];
    Data::data->setFilterArray(values);
    MultiLanguageButton::playBeep();
    setCategoryTicks();
}

void Filters::clicSafe() {
    if (!Data::data) return;
    Data::data->setSafeMode(!Data::data->safeMode());
    setSafeTicks();
    MultiLanguageButton::playBeep();
}

// Does nothing for a piece that has no parent, so it may be called when the list is already
// closed. The members keep both pieces for the next opening.
void Filters::closeFilters() {
    for (auto* o : {static_cast<DisplayObject*>(tapa.get()), static_cast<DisplayObject*>(filterPopup.get())})
        if (o && o->parent()) o->parent()->removeChild(o);
}

void Filters::setScreenSize(int width, int height) {
    if (!filterOptions) return;
    // Back to full scale before measuring, or each resize would shrink an already shrunken width.
    // At width 320 with content 400 wide the scale becomes 290 / 400 = 0.725, leaving 15 on either
    // side.
    filterOptions->setScale(1);
    const double ownW = filterOptions->width();
    if (width < 30 + ownW && ownW > 0) filterOptions->setScale(std::max(0.01, std::min(1.0, (width - 30) / ownW)));
    const double s = filterOptions->scaleX();
    filterOptions->setX((width - filterOptions->width()) / 2);
    auto* f0 = filterOptions->getChildByName("f0");
    auto* f2 = filterOptions->getChildByName("f2");
    auto* safe = filterOptions->getChildByName("fSafe");
    // The seam between the two backings falls midway between f2, plus 30, and fSafe. With those at
    // 200 and 270, scale 0.725 and x 15, it lies at 15 + 0.725 * 250 = 196.25; the second backing
    // starts 4 further on and takes the rest of the width.
    const double titleW = filterOptions->x() + s * ((f2 ? f2->x() : 0) + 30 + (safe ? safe->x() : 0)) / 2;
    if (filterTitle) filterTitle->setWidth(std::max(1.0, titleW));
    if (filterBackground) {
        filterBackground->setX(titleW + 4);
        filterBackground->setWidth(std::max(1.0, width - filterBackground->x()));
    }
    // The cover spans the whole screen, so a tap outside the list lands on it and closes the list.
    if (tapa) {
        tapa->setWidth(std::max(1, width));
        tapa->setHeight(std::max(1, height));
    }
    if (filterPopup) placePopup(width, filterOptions->x() + s * ((f0 ? f0->x() : 0)));
}

void Filters::placePopup(int width, double underFirst) {
    // Under the first indicator; on a narrow screen scaled down and kept in, its pointer still on the indicator.
    constexpr double edge = 10;
    const double room = std::max(1.0, width - 2 * edge);
    const double scale = std::min(1.0, room / art::play::FILTER_POPUP_WIDTH);
    const double w = art::play::FILTER_POPUP_WIDTH * scale;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. For a list 400 wide on a screen of 320, scale is 0.75, w is 300 and x can only be
    // 10.
    const double x = std::clamp(underFirst, edge, std::max(edge, width - edge - w));
    filterPopup->setScale(scale);
    filterPopup->setX(x);
    if (auto* pointer = filterPopup->getChildByName("pointer")) {
        // Converts the pointer's place on screen back into the list's own units. If x was not
        // clamped this is just FILTER_POINTER_X; if the list was pushed 15 to the left at scale
        // 0.75, the pointer moves 20 to the right.
        const double tip = (underFirst + art::play::FILTER_POINTER_X * scale - x) / scale;
        pointer->setX(std::clamp(tip, art::play::FILTER_POINTER_X, art::play::FILTER_POPUP_WIDTH - 30));
    }
}

}  // namespace game
