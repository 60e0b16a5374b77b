/*
 * Shows the chosen subcategory and the answer side by side over two background strips, followed by
 * the change button. A CHANGE_NEW_SOLUTION event from the model runs applyContents(), which sets
 * both texts and then calls arrange(); a resize calls arrange() alone. The layout measures the
 * texts, so they have to be set before it runs.
 */
#include "game/sections/create/HeaderCreate.h"

#include <algorithm>

#include "game/Data.h"
#include "game/art/CreateArt.h"
#include "game/frontend/MultiLanguageButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::PointerEvent;
using platform::TextField;

HeaderCreate::HeaderCreate() {
    setName("headerCreate");
    art::create::buildHeaderCreate(*this);
    auto change = std::make_shared<MultiLanguageButton>();
    art::create::buttonLook(*change, "bChange");
    change->setY(art::create::HEADER_BOX_HEIGHT / 2 - 3);
    addChild(change);
    bChange = change.get();
    bg1 = getChildByName("bg1");
    bg2 = getChildByName("bg2");
    categoryBox = child<TextField>("categoryBox");
    titleBox = child<TextField>("titleBox");
    addEventListener(Event::ADDED_TO_STAGE, this, &HeaderCreate::init);
    setCacheAsBitmap(true);
}

HeaderCreate::~HeaderCreate() {
    // The model holds a listener bound to this bar, so it is taken off before the bar is gone.
    if (Data::data) Data::data->removeListenersOf(this);
}

void HeaderCreate::init() {
    bChange->addEventListener(PointerEvent::CLICK, this, &HeaderCreate::clicChange);
    // The listener stays for the whole run; a new model gets one too.
    if (Data::data && listenedModel_ != Data::data.get()) {
        Data::data->addEventListener(Data::CHANGE_NEW_SOLUTION, this, &HeaderCreate::applyContents);
        listenedModel_ = Data::data.get();
    }
}

void HeaderCreate::applyContents() {
    if (!Data::data) return;
    const auto& data = *Data::data;
    std::string sub;
    if (data.newCategory && data.newSubcategory) {
        const auto& subs = data.subcategoryArray();
        const auto c = static_cast<std::size_t>(*data.newCategory);
        const auto s = static_cast<std::size_t>(*data.newSubcategory);
        // The row is checked before its column is looked up; an index out of range leaves the text
        // empty.
        if (*data.newCategory >= 0 && *data.newSubcategory >= 0 && c < subs.size() && s < subs[c].size())
            sub = subs[c][s].name;
    }
    categoryBox->setText(sub);
    titleBox->setText(data.newSolution());
    arrange();
}

void HeaderCreate::setScreenSize(int, int) { arrange(); }

void HeaderCreate::arrange() {
    const double h = art::create::HEADER_BOX_HEIGHT;
    // Back to full size first: an earlier call may have shrunk the answer, and the fit below
    // starts from scale 1.
    categoryBox->setScale(1);
    titleBox->setScale(1);
    categoryBox->setX(art::create::HEADER_TEXT_LEFT);
    titleBox->setX(art::create::HEADER_TEXT_LEFT + categoryBox->textWidth() + 44);
    // At a width of 800 the answer has to end by 630 for the category to stay beside it.
    if (titleBox->x() + titleBox->textWidth() > currentWidth - 170) {
        // Too long for both: the answer alone.
        titleBox->setX(50);
        categoryBox->setVisible(false);
        bg1->setWidth(0);
    } else {
        categoryBox->setVisible(true);
        bg1->setWidth(art::create::HEADER_TEXT_LEFT + categoryBox->textWidth() + 20);
    }
    // Zero while the category is hidden, so bg2 then starts at 4 and runs to the right edge.
    const double bg1Width = categoryBox->visible() ? art::create::HEADER_TEXT_LEFT + categoryBox->textWidth() + 20 : 0;
    bg2->setX(bg1Width + 4);
    bg2->setWidth(std::max(0.0, currentWidth - bg2->x()));
    bg1->setHeight(h);
    bg2->setHeight(h);
    const double w = bChange->width();
    // An answer too long even alone shrinks, so the button never covers it.
    const double room = currentWidth - w - 30 - titleBox->x();
    // A text of 400 in a room of 300 gets scale 0.75; one of 900 stops at 0.5.
    if (titleBox->textWidth() > room && room > 0) titleBox->setScale(std::max(0.5, room / titleBox->textWidth()));
    // Both texts sit on the bar's middle line, whatever their scale.
    for (auto* t : {categoryBox, titleBox})
        t->setY(h / 2 - 3 - (t->textHeight() / 2 + TextField::GUTTER) * t->scaleY());
    // The button's left edge follows the answer but never passes the right margin.
    const double left = std::min(titleBox->x() + titleBox->textWidth() * titleBox->scaleX() + 20, currentWidth - w - 10);
    // The button's x is its middle, hence half its width on top of the left edge.
    bChange->setX(left + w / 2);
}

void HeaderCreate::clicChange() { dispatchEvent(RESET_CREATE); }

}  // namespace game
