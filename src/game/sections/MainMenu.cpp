/*
 * Shows the home screen's buttons and asks the server how many riddles are on-line. Each entry
 * runs init(), which wires the buttons, makes a new hand timer and calls checkTolvos(). The answer
 * ends either in initSessionLoadedHandler(), which fades in the count, or in connectionError(),
 * which fades in the error line in its place. While the answer is awaited the menu also listens to
 * the gateway, and listened_ remembers which connection that was.
 */
#include "game/sections/MainMenu.h"

#include <cmath>

#include "game/Constants.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/Hand.h"
#include "game/frontend/CountFormat.h"
#include "game/frontend/SectionHost.h"
#include "game/art/MainMenuArt.h"
#include "game/art/Type.h"
#include "game/sections/main/OptionsInMain.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/RemoteMethods.h"

namespace game {

using platform::Event;
using platform::NetErrorEvent;
using platform::NetStatusEvent;
using platform::PointerEvent;
using platform::Sprite;
using platform::TextField;
using platform::Timer;

namespace {
// clic() compares the clicked object's name with these same strings, so a renamed button has to
// change in both places.
constexpr const char* BUTTONS[] = {"bPlay", "bCreate", "bMyTolvos"};

Sprite* line(const MainMenu& m, const char* name) {
    auto* f = m.footer.get();
    return f ? f->child<Sprite>(name) : nullptr;
}

void fadeIn(Sprite* s) {
    if (!s) return;
    s->setVisible(true);
    s->setAlpha(0);
    tweensOf(*s).to(s, 0.5, {{platform::Prop::Alpha, 1}}, {.overwrite = true});
}
}  // namespace

MainMenu::MainMenu() {
    setName("mainMenu");
    options = std::make_shared<OptionsInMain>();
    options->setName("options");
    addChild(options);
    art::mainmenu::buildFooter(*this);
    footer = std::dynamic_pointer_cast<Sprite>(childByName("footer"));
    addEventListener(Event::ADDED_TO_STAGE, this, &MainMenu::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &MainMenu::dispose);
}

// The gateway can outlive the menu, so the handlers bound to this object are taken off it here.
MainMenu::~MainMenu() { listenToConnection(false); }

// Keeps the hand still while the section moves. tim is null until the first init().
void MainMenu::beforeTweening() {
    if (tim) tim->stop();
    if (auto* o = options.get())
        if (auto* hand = o->child<Hand>("hand"))
            if (auto* a = hand->animation()) a->stop();
}

void MainMenu::afterTweeningIn() {
    if (tim) tim->start();
}

void MainMenu::afterTweeningOut() {}

void MainMenu::setScreenSize(int width, int height) {
    auto* f = footer.get();
    if (!f) return;
    // Shrinks the footer on narrow screens and never enlarges it. A width of 384 gives 0.75 and x
    // = 192, while 1024 gives 1 and x = 256.
    double sc = std::min(1.0, width / 512.0);
    f->setScale(sc);
    f->setX(256 * sc);
    f->setY(std::floor(height / 2.0 + 0.5));
}

void MainMenu::init(Event&) {
    if (auto* info = line(*this, "tolvoInfo"))
        if (auto* caption = info->child<TextField>("mainAvailable"))
            art::setFittedText(*caption, Copies::getCopy("mainAvailable"), 13, 9);
    if (auto* o = options.get())
        for (const char* name : BUTTONS)
            if (auto* b = o->getChildByName(name)) b->addEventListener(PointerEvent::CLICK, this, &MainMenu::clic);
    // The timer of an earlier entry is stopped before tim lets go of it. The new one is only made
    // here, and afterTweeningIn() starts it.
    if (tim) tim->stop();
    tim = std::make_shared<Timer>(HAND_INTERVAL_MS, 0);
    tim->addEventListener(Timer::TIMER, this, &MainMenu::onHandTimer);
    checkTolvos();
}

void MainMenu::onHandTimer() {
    if (auto* o = options.get())
        if (auto* hand = o->child<Hand>("hand")) hand->doDiverseThings();
}

// Old listeners are removed first whatever `on` says, so turning it on twice leaves one set. They
// come off the connection held in listened_, which may no longer be the one in Data::data.
void MainMenu::listenToConnection(bool on) {
    if (auto old = listened_.lock()) {
        old->removeEventListener(NetStatusEvent::NET_STATUS, this, &MainMenu::netStatusHandler);
        for (const char* type : {NetErrorEvent::ASYNC_ERROR, NetErrorEvent::IO_ERROR, NetErrorEvent::SECURITY_ERROR})
            old->removeEventListener(type, this, &MainMenu::anyConnectionErrorHandler);
    }
    listened_.reset();
    if (!on || !Data::data || !Data::data->gateway) return;
    auto& gw = Data::data->gateway;
    gw->addEventListener(NetStatusEvent::NET_STATUS, this, &MainMenu::netStatusHandler);
    for (const char* type : {NetErrorEvent::ASYNC_ERROR, NetErrorEvent::IO_ERROR, NetErrorEvent::SECURITY_ERROR})
        gw->addEventListener(type, this, &MainMenu::anyConnectionErrorHandler);
    listened_ = gw;
}

void MainMenu::checkTolvos() {
    if (auto* s = line(*this, "serverError")) s->setVisible(false);
    if (auto* s = line(*this, "tolvoInfo")) s->setVisible(false);
    if (!Data::data || !Data::data->gateway) {
        connectionError(Copies::getCopy("errorMessages", 0));
        return;
    }
    // Listening begins before the call, so that a connection failure during the call is heard too.
    listenToConnection(true);
    Data::data->gateway->call(
        riddle::RemoteMethods::INIT, nlohmann::json::array(), this,
        [this](const nlohmann::json& r) { initSessionLoadedHandler(r); },
        [this](const nlohmann::json& e) { initSessionErrorHandler(e); });
}

void MainMenu::netStatusHandler(NetStatusEvent& e) {
    // Status events of other levels are ignored, so the wait for the answer goes on.
    if (e.level() == "error") connectionError(Copies::getCopy("errorMessages", 0));
}

void MainMenu::anyConnectionErrorHandler(NetErrorEvent& e) { connectionError(e.text()); }

// Gives a count only when it can be shown exactly. Under the language's key, 42 and "0042" both
// give 42, while 3.5, -1, "12a", an empty text, null or a missing key give none.
std::optional<double> MainMenu::countFor(const nlohmann::json& data, const std::string& lanCode) {
    // A count is a whole number from 0 up that a double holds exactly.
    constexpr double MAX_COUNT = 9007199254740991.0;  // 2^53 - 1
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(lanCode);
    if (it == data.end()) return std::nullopt;
    double v = 0;
    if (it->is_number()) {
        v = it->get<double>();
    } else if (it->is_string()) {
        // Some servers send counts as text: plain digits only.
        const std::string& s = it->get_ref<const std::string&>();
        // MAX_COUNT has 16 digits, so longer texts are refused before std::stod sees them.
        // "9999999999999999" passes here but fails the range test below.
        if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        v = std::stod(s);
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(v) || v < 0 || v > MAX_COUNT || v != std::floor(v)) return std::nullopt;
    return v;
}

void MainMenu::initSessionLoadedHandler(const nlohmann::json& result) {
    listenToConnection(false);
    if (!platform::isSuccess(result)) {
        connectionError(Copies::getCopy("errorMessages", 0));
        return;
    }
    int lan = Data::data ? Data::data->lan : 0;
    // Any index outside the language table becomes 0, which keeps the lookup below in range.
    if (lan < 0 || lan >= Constants::LANGUAGE_COUNT) lan = 0;
    const std::string& code = Constants::lanArray[static_cast<std::size_t>(lan)];
    // The key is checked first because reading a missing key of a const json object is undefined.
    // Without "data" the value is null, and countFor() then finds no count.
    nlohmann::json data = result.is_object() && result.contains("data") ? result["data"] : nlohmann::json();
    // Kept before the count is checked, so it holds this answer's data even when the error line is
    // shown.
    onlineTolvo = data;
    auto count = countFor(data, code);
    if (!count) {
        // No usable count for this language: say so rather than show a broken number.
        connectionError(Copies::getCopy("errorMessages", 0));
        return;
    }
    if (auto* s = line(*this, "serverError")) s->setVisible(false);
    auto* info = line(*this, "tolvoInfo");
    if (info) {
        if (auto* box = info->child<TextField>("totalBox"))
            box->setText((host() ? host()->numberFormat() : countFormat()).formatNumber(*count));
    }
    fadeIn(info);
}

void MainMenu::initSessionErrorHandler(const nlohmann::json&) { connectionError(Copies::getCopy("errorMessages", 0)); }

// All failures end here, whether from the connection, the call or an unusable answer. Listening
// stops first, so later connection events cannot replace the text, though the call's own error
// handler still can.
void MainMenu::connectionError(const std::string& text) {
    listenToConnection(false);
    auto* err = line(*this, "serverError");
    fadeIn(err);
    if (auto* s = line(*this, "tolvoInfo")) s->setVisible(false);
    if (err)
        if (auto* label = err->child<TextField>("label")) label->setText(text);
}

void MainMenu::clic(PointerEvent& e) {
    auto* target = dynamic_cast<platform::DisplayObject*>(e.target());
    auto* main = host();
    if (!target || !main) return;
    const std::string& name = target->name();
    if (name == "bPlay") {
        main->putSection("playProcess");
    } else if (name == "bMyTolvos") {
        main->putSection("myTolvo");
    } else if (name == "bCreate") {
        // Only Create resets its section before going there. MyTolvo::gotoCreate() opens the same
        // section without this call.
        main->restartCreate();
        main->putSection("createProcess");
    }
}

// Takes off what init() attached, so the next entry does not wire the buttons twice. The
// connection listeners are not touched here: they end with the answer, an error, the next
// checkTolvos() or the destructor.
void MainMenu::dispose(Event&) {
    if (tim) tim->stop();
    if (auto* o = options.get())
        for (const char* name : BUTTONS)
            if (auto* b = o->getChildByName(name)) b->removeEventListener(PointerEvent::CLICK, this, &MainMenu::clic);
}

}  // namespace game
