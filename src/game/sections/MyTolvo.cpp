/*
 * Loads the player's own riddles one by one, lists them and replays the one chosen. After the
 * section has moved in, startLoad() sets off a chain in which each answer asks for the next id,
 * until hidePreloader() leads to the list or to the "none" message. Each usable riddle becomes an
 * XML document in myTolvoList, and a row's id is its index there. loadGeneration_ and loading_
 * together decide whether an answer still counts. Choosing a row fades the list out and starts the
 * replay, and clicBack() reverses this, with input switched off during both fades.
 */
#include "game/sections/MyTolvo.h"

#include <algorithm>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/MyTolvoArt.h"
#include "game/art/Type.h"
#include "game/frontend/Scrollbar.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/mytolvo/OneMyTolvo.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/utils/JsonValues.h"
#include "platform/core/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/tween/Tweener.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"

namespace game {

using nlohmann::json;
namespace jv = json_values;
using platform::Callback;
using platform::DisplayObject;
using platform::PointerEvent;
using platform::Prop;
using platform::Sprite;
using platform::TextField;

namespace {


void setText(const platform::Container* parent, const char* name, const std::string& text) {
    if (!parent) return;
    if (auto* f = parent->child<TextField>(name)) f->setText(text);
}

// Alpha drops to 0 at once, so the object stays unseen through the delay as well. A null object is
// ignored.
void fadeIn(DisplayObject* o, double delay = 0) {
    if (!o) return;
    o->setVisible(true);
    o->setAlpha(0);
    tweensOf(*o).to(o, 0.5, {{Prop::Alpha, 1}}, {.delay = delay, .overwrite = true});
}

// Puts the top-left corner of what `o` draws at (x, y).
void placeTopLeft(DisplayObject* o, double x, double y) {
    if (!o) return;
    // The bounds are in the object's own units, so they are scaled before being taken off. If the
    // drawing begins at -20 and the scale is 0.5, a target x of 100 puts the object at 110.
    auto b = o->getBounds(o);
    o->setPosition(x - b.x * o->scaleX(), y - b.y * o->scaleY());
}

}  // namespace

MyTolvo::MyTolvo() : PlayerScreen("myTolvo") {
    // The artwork asks for its clips by name. The replay and the scrollbar are made here so that
    // typed pointers to them are kept, and all other names become ordinary buttons.
    art::mytolvo::buildMyTolvo(*this, [this](const std::string& name) -> std::shared_ptr<platform::MovieClip> {
        if (name == "drawTolvo") return drawTolvo = std::make_shared<DrawTolvo>();
        if (name == "sBar") return sBar = std::make_shared<Scrollbar>();
        return makeButton(name);
    });
    // The resting y of the list is taken before anything can scroll it. init() and setScreenSize()
    // put the list back there.
    if (auto* list = listClip()) listPosY = list->y();
    struct Wire {
        DisplayObject* button;
        void (MyTolvo::*fn)();
    };
    auto* none = child<Sprite>("noMyTolvo");
    auto* error = child<Sprite>("errorMyTolvo");
    // Buttons missing from the artwork are null and skipped. The rows' own buttons are wired
    // later, in showTolvoList().
    for (Wire w : {Wire{getChildByName("bBack"), &MyTolvo::clicBack}, Wire{getChildByName("bShare"), &MyTolvo::clicShare},
                   Wire{none ? none->getChildByName("bCreate") : nullptr, &MyTolvo::gotoCreate},
                   Wire{error ? error->getChildByName("bRetry") : nullptr, &MyTolvo::clicRetry}})
        if (w.button) w.button->addEventListener(PointerEvent::CLICK, this, w.fn);
}

MyTolvo::~MyTolvo() = default;

Sprite* MyTolvo::holder() const { return child<Sprite>("myTolvoListHolder"); }
Sprite* MyTolvo::listClip() const {
    auto* h = holder();
    return h ? h->child<Sprite>("myTolvoListClip") : nullptr;
}

// --- layout ---

void MyTolvo::setScreenSize(int width, int height) {
    // A square screen counts as tall and gets frame 2.
    const bool wide = width > height;
    gotoAndStop(wide ? 1 : 2);
    placeTopLeft(getChildByName("bBack"), wide ? -416 : -316, wide ? 298 : 418);
    placeTopLeft(getChildByName("bShare"), wide ? 182 : 82, wide ? 298 : 418);
    if (auto* name = child<TextField>("myTolvoName")) {
        const double x = wide ? -344 : -244;
        name->setPosition(x, wide ? -188 : -274);
        // As wide as to centre the caption over the replay.
        name->setBoxSize(-2 * x, name->boxHeight());
    }
    if (auto* h = holder()) {
        h->setPosition(wide ? -406 : -326, wide ? -178 : -258);
        h->setScale(wide ? 1 : 0.8);
        if (auto* mask = h->getChildByName("maskScroll")) mask->setHeight(wide ? 472 : 872);
        // A list already shown gets a scroller for the new window onto it.
        if (auto* list = listClip(); list && list->numChildren() > 1) {
            // The list goes back to its top first, so the scroller is set up from the resting
            // position with the new mask height.
            list->setY(listPosY);
            attachScroller();
        }
    }
    if (drawTolvo) drawTolvo->setVerticalSpace(wide ? 400 : 600);
    if (wide)
        reduceIfNeeded(width - 40, height - 90);
    else
        reduceIfNeeded(width, height - 90);
    setTitle("myTolvoTitle");
}

// Shrinks the screen until its background fits, and never enlarges it. A background of 1000 by 700
// in a space of 800 by 700 has ratios 1.25 and 1, and the larger one gives a scale of 0.8.
void MyTolvo::reduceIfNeeded(int width, int height) {
    setScale(1);
    auto* bg = getChildByName("background");
    if (!bg || width <= 0 || height <= 0) return;
    auto b = bg->getBounds(this);
    // Written as "not above zero" so that NaN is refused along with zero and negative sizes.
    if (!(b.width > 0) || !(b.height > 0)) return;
    setScale(std::min(1.0, 1 / std::max(b.width / width, b.height / height)));
}

// --- set-up ---

void MyTolvo::init() {
    // Answers still on their way carry the old number and are dropped when they come.
    ++loadGeneration_;
    loading_ = false;
    // Until a row is chosen again, clicShare() has nothing to share and does nothing.
    selected.reset();
    auto* h = holder();
    auto* list = listClip();
    auto* preloader = child<platform::MovieClip>("preloader");
    auto* none = child<Sprite>("noMyTolvo");
    auto* error = child<Sprite>("errorMyTolvo");
    // Fades of an earlier visit end here, without their endings.
    for (DisplayObject* o : {static_cast<DisplayObject*>(h), static_cast<DisplayObject*>(preloader),
                             static_cast<DisplayObject*>(error), getChildByName("bBack"), getChildByName("bShare")})
        if (o) tweens().killTweensOf(o);

    if (list) {
        list->setY(listPosY);
        if (auto* bg = list->getChildByName("bg")) {
            bg->setAlpha(0);
            bg->setHeight(0);
        }
        list->setCacheAsBitmap(true);
        list->setBlendMode(platform::BlendMode::Layer);
    }
    if (sBar) sBar->setVisible(false);
    if (h) h->setVisible(false);

    myTolvoList.clear();
    setText(error, "box", Copies::getCopy("errorMessages", 4));
    setTitle("myTolvoTitle");
    setText(none, "labelBox", Copies::getCopy("myTolvoNone"));
    setText(h, "servedTitle", Copies::getCopy("myTolvoServed"));
    setText(h, "solvedTitle", Copies::getCopy("myTolvoSolved"));
    PlayerScreen::init();

    for (DisplayObject* o : {static_cast<DisplayObject*>(error), getChildByName("bBack"), getChildByName("bShare"),
                             static_cast<DisplayObject*>(drawTolvo.get())})
        if (o) o->setVisible(false);
    setText(this, "myTolvoName", "");
    // clicItem() leaves the holder at alpha 0, and showTolvoList() only makes it visible, so
    // without this a second visit would show an empty list.
    if (h) h->setAlpha(1);
    if (preloader) preloader->setAlpha(1);

    // Child 0 is not a row and stays. Removing at index 1 each time works because the remaining
    // rows move down.
    if (list)
        while (list->numChildren() > 1) list->removeChildAt(1);
    currTolvoToLoad = 0;

    // With riddles to load the message stays hidden, and hidePreloader() brings it back if none of
    // them proves usable.
    const bool any = Data::data && !Data::data->createdTolvo().empty();
    if (none) none->setVisible(!any);
    if (preloader) {
        preloader->setVisible(false);
        preloader->stop();
    }
}

// Loading waits until the section has moved in. The loading_ test keeps a second call from
// starting another chain beside the first.
void MyTolvo::afterTweeningIn() {
    if (Data::data && !Data::data->createdTolvo().empty() && !loading_) startLoad();
}

void MyTolvo::dispose() {
    // A new number and a cleared loading_ make any answer that arrives after leaving count for
    // nothing.
    ++loadGeneration_;
    loading_ = false;
    if (drawTolvo) drawTolvo->dispose();
    PlayerScreen::dispose();
}

// --- loading ---

void MyTolvo::startLoad() {
    if (auto* none = getChildByName("noMyTolvo")) none->setVisible(false);
    if (auto* preloader = child<platform::MovieClip>("preloader")) {
        preloader->setVisible(true);
        preloader->setAlpha(1);
        preloader->play();
    }
    // Set before the first request, because the answer handlers do nothing while it is false.
    loading_ = true;
    loadNextTolvoInList();
}

// Handles one id per call, and oneTolvoLoaded() calls it again with the next index. With three ids
// it sends requests for indexes 0, 1 and 2, and at 3 it goes to hidePreloader().
void MyTolvo::loadNextTolvoInList() {
    const std::vector<int> ids = Data::data ? Data::data->createdTolvo() : std::vector<int>{};
    if (currTolvoToLoad >= ids.size()) {
        hidePreloader();
        return;
    }
    // Data::data cannot be null here, since without it the id list is empty and the method has
    // already returned.
    auto& gateway = Data::data->gateway;
    if (!gateway) {
        errorLoadingTolvo();
        return;
    }
    const auto gen = loadGeneration_;
    // The call's argument list holds a single list of ids, so id 7 travels as [[7]].
    gateway->call(
        riddle::RemoteMethods::GET_MY_TOLVOS, json::array({json::array({ids[currTolvoToLoad]})}), this,
        [this, gen](const json& r) {
            if (gen == loadGeneration_ && loading_) oneTolvoLoaded(r);
        },
        [this, gen](const json&) {
            if (gen == loadGeneration_ && loading_) errorLoadingTolvo();
        });
}

// Turns a server record into the XML form that the list and the replay read. It returns null when
// the record is no object, has no drawing text or has one that cannot be unpacked, and the caller
// then leaves that riddle out.
std::shared_ptr<pugi::xml_document> MyTolvo::ownTolvo(const json& record) {
    if (!record.is_object()) return nullptr;
    auto drawing = record.find("drawing");
    if (drawing == record.end() || !drawing->is_string()) return nullptr;
    std::string error;
    auto plain = riddle::PackedDrawing::unpack(drawing->get_ref<const std::string&>(), &error);
    if (!plain) {
        platform::trace("own riddle left out: " + error);
        return nullptr;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    auto tolvo = doc->append_child("tolvo");
    tolvo.append_attribute("id").set_value(jv::toText(record.value("id", json())).c_str());
    tolvo.append_attribute("lan").set_value(jv::toText(record.value("language", json())).c_str());
    // record.value() gives null for a missing key instead of throwing, so an incomplete record
    // still gets all of these elements.
    for (const char* key : {"category", "subcategory", "solution", "served", "solved", "passed", "reported", "share"})
        tolvo.append_child(key).text().set(jv::toText(record.value(key, json())).c_str());
    tolvo.append_child("drawing").text().set(plain->c_str());
    return doc;
}

// A refused answer or an unusable record is passed over and the chain goes on, while a failed call
// ends it in errorLoadingTolvo(). If the second of three riddles is unusable, the list holds two
// and their rows are 0 and 1.
void MyTolvo::oneTolvoLoaded(const json& result) {
    if (platform::isSuccess(result)) {
        auto data = result.find("data");
        if (data != result.end() && data->is_array() && !data->empty())
            if (auto doc = ownTolvo((*data)[0])) myTolvoList.push_back(std::move(doc));
    }
    ++currTolvoToLoad;
    loadNextTolvoInList();
}

void MyTolvo::errorLoadingTolvo() {
    loading_ = false;
    showError();
}

void MyTolvo::showError() {
    if (auto* preloader = child<platform::MovieClip>("preloader")) {
        // A fade of the preloader still running would end in showTolvoList(), so it is killed
        // before the error appears.
        tweens().killTweensOf(preloader);
        preloader->setAlpha(0);
        preloader->stop();
    }
    if (auto* h = holder()) h->setVisible(false);
    fadeIn(getChildByName("errorMyTolvo"), 0.5);
}

void MyTolvo::hidePreloader() {
    // From here on the load counts as finished, although the list itself appears only after the
    // preloader's 1 s delay and 0.5 s fade.
    loading_ = false;
    auto* preloader = child<platform::MovieClip>("preloader");
    if (myTolvoList.empty()) {
        if (auto* h = holder()) h->setVisible(false);
        if (preloader) {
            preloader->setVisible(false);
            preloader->stop();
        }
        if (auto* none = getChildByName("noMyTolvo")) none->setVisible(true);
        return;
    }
    if (preloader)
        tweens().to(preloader, 0.5, {{Prop::Alpha, 0}},
                     {.delay = 1, .overwrite = true, .onComplete = Callback(this, &MyTolvo::showTolvoList)});
    else
        showTolvoList();
}

void MyTolvo::showTolvoList() {
    if (auto* preloader = child<platform::MovieClip>("preloader")) {
        preloader->setVisible(false);
        preloader->stop();
    }
    auto* h = holder();
    auto* list = listClip();
    if (!h || !list) return;
    auto* bg = list->getChildByName("bg");
    // Flattened before the rows are added, so that the list's height, measured below, is that of
    // the rows alone.
    if (bg) {
        bg->setAlpha(0);
        bg->setHeight(0);
    }
    for (std::size_t i = 0; i < myTolvoList.size(); ++i) {
        auto node = myTolvoList[i]->child("tolvo");
        auto row = std::make_shared<OneMyTolvo>();
        // This is the index into myTolvoList that clicItem() expects, not the server's id of the
        // riddle.
        row->id = static_cast<int>(i);
        row->show(node.child("solution").text().as_string(), node.child("served").text().as_string(),
                  node.child("solved").text().as_string());
        row->setY(static_cast<double>(i) * itemsSpacing);
        if (auto* view = row->getChildByName("bView")) view->addEventListener(PointerEvent::CLICK, this, &MyTolvo::onRowView);
        list->addChild(row);
    }
    // A press between rows lands on the list too, which the scroller drags.
    if (bg) bg->setHeight(list->height());
    // Comes after the rows and the background, so the scroller is given the list at its full
    // height.
    attachScroller();
    h->setVisible(true);
}

void MyTolvo::attachScroller() {
    auto* h = holder();
    if (!sBar || !h) return;
    auto mask = h->childByName("maskScroll");
    sBar->init(h->childByName("myTolvoListClip"), mask ? mask->height() : 0, itemsSpacing, mask);
}

// --- list and replay ---

void MyTolvo::onRowView(platform::Event& e) {
    // The listener sits on the row's button, so currentTarget is that button and its parent is the
    // row.
    auto* button = dynamic_cast<DisplayObject*>(e.currentTarget());
    if (auto* row = button ? dynamic_cast<OneMyTolvo*>(button->parent()) : nullptr) clicItem(row->id);
}

void MyTolvo::clicItem(int row) {
    // Taps are ignored while a fade has input switched off, and so is a row outside the list.
    if (!tapsOn() || row < 0 || static_cast<std::size_t>(row) >= myTolvoList.size()) return;
    // A shared pointer, so the chosen riddle stays alive even if myTolvoList is emptied.
    selected = myTolvoList[static_cast<std::size_t>(row)];
    enableInput(false);
    // Input stays off until this fade ends and disableList() turns it on again.
    if (auto* h = holder())
        tweens().to(h, 0.5, {{Prop::Alpha, 0}}, {.overwrite = true, .onComplete = Callback(this, &MyTolvo::disableList)});
    fadeIn(getChildByName("bShare"));
    fadeIn(getChildByName("bBack"));
    auto node = selected->child("tolvo");
    if (drawTolvo) {
        drawTolvo->setVisible(true);
        drawTolvo->setAlpha(1);
        drawTolvo->init(node.child("drawing").text().as_string());
    }
    if (auto* caption = child<TextField>("myTolvoName"))
        art::setFittedText(*caption, node.child("solution").text().as_string(), 30, 14);
}

void MyTolvo::disableList() {
    if (auto* h = holder()) h->setVisible(false);
    enableInput(true);
}

void MyTolvo::clicBack() {
    if (!tapsOn()) return;
    enableInput(false);
    setText(this, "myTolvoName", "");
    if (auto* share = getChildByName("bShare")) tweens().to(share, 0.5, {{Prop::Alpha, 0}}, {.overwrite = true});
    if (auto* back = getChildByName("bBack"))
        tweens().to(back, 0.5, {{Prop::Alpha, 0}},
                     {.overwrite = true, .onComplete = Callback(this, &MyTolvo::hideButtons)});
    if (drawTolvo) drawTolvo->removeCards();
    // The delay equals the buttons' fade time, so the list starts to return just as hideButtons()
    // hides them and restores input.
    fadeIn(holder(), 0.5);
}

void MyTolvo::hideButtons() {
    // Only the back button's fade calls this, but the share button fades over the same 0.5 s, so
    // both can be hidden together.
    for (const char* name : {"bShare", "bBack"})
        if (auto* b = getChildByName(name)) b->setVisible(false);
    enableInput(true);
}

void MyTolvo::clicShare() {
    if (!tapsOn() || !selected || !Data::data) return;
    // Stored before the section changes, so the value is already in place when the share section
    // opens.
    Data::data->tolvoBeingShared = selected->child("tolvo").child("share").text().as_string();
    if (auto* main = host()) main->putSection("shareTolvo");
}

void MyTolvo::gotoCreate() {
    if (!tapsOn()) return;
    enableInput(false);
    // Not restarted: the player finds the create section where they left it.
    if (auto* main = host()) main->putSection("createProcess");
}

void MyTolvo::clicRetry() {
    // init() empties the list and sets the index back to 0, so a retry loads everything again and
    // not just from the riddle that failed.
    init();
    afterTweeningIn();
}

}  // namespace game
