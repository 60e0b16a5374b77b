#include "game/Tolvo.h"

#include <algorithm>
#include <cmath>

#include "game/BrislanSplash.h"
#include "game/Constants.h"
#include "game/Copies.h"
#include "game/Data.h"
#include "game/InteractiveTutorial.h"
#include "game/PublisherSplash.h"
#include "game/art/ShellArt.h"
#include "game/frontend/Background.h"
#include "game/frontend/CountFormat.h"
#include "game/frontend/SectionHooks.h"
#include "game/frontend/UnmaskedHeight.h"
#include "game/header/Header.h"
#include "game/sections/MainMenu.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/create/HeaderCreate.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "game/sections/SelectLanguage.h"
#include "game/sections/Info.h"
#include "game/sections/MyTolvo.h"
#include "game/sections/ShareTolvo.h"
#include "game/sections/Stats.h"
#include "game/sections/Trophies.h"
#include "game/sections/UserOptions.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/sound/SoundMixer.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Capabilities.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Callback;
using platform::Ease;
using platform::Event;
using platform::KeyEvent;
using platform::Prop;
using platform::Sprite;
using platform::TextField;
using platform::Tweener;

// Both stay 0 until setScreenSize() first runs.
double Tolvo::WIDTH = 0;
double Tolvo::HEIGHT = 0;
// Empty until init3(); numberFormat() covers the time before that.
std::shared_ptr<platform::NumberFormat> Tolvo::numberF;

namespace {

// Event names that putSection() listens for on each section it brings in.
constexpr const char* SHOW_FILTERS = "showFilters";
constexpr const char* HIDE_FILTERS = "hideFilters";
constexpr const char* SHOW_CREATE = "showCreate";
constexpr const char* HIDE_CREATE = "hideCreate";


// Rounds halves upwards, for negative values too: 320.5 gives 321 and -2.5 gives -2.
int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Errors of a section's own steps never stop a slide.
template <class F>
void guarded(F&& f) {
    // A throw skips the rest of f, so steps that must not depend on each other get a guarded()
    // call of their own. Standard exceptions are traced; others are dropped without a word.
    try {
        f();
    } catch (const std::exception& e) {
        platform::trace(std::string("section hook error ") + e.what());
    } catch (...) {
    }
}

// Null when the section has no hooks, which callers must check.
SectionHooks* hooksOf(LiquidComponent* s) { return dynamic_cast<SectionHooks*>(s); }

}  // namespace

Tolvo::Tolvo() {
    platform::Scheduler::main().setFrameRate(30);
    // Needed before the first layout, which draws into it.
    extraHeadersMask = std::make_shared<Sprite>();
    extraHeadersMask->setName("extraHeadersMask");
    art::shell::buildMain(*this, std::make_shared<BrislanSplash>(), std::make_shared<PublisherSplash>());
    overlay_ = std::make_shared<Sprite>();
    overlay_->setName("overlayLayer");
    addChild(overlay_);
    loader = std::dynamic_pointer_cast<Sprite>(childByName("loader"));
    splashScreen = std::dynamic_pointer_cast<BrislanSplash>(childByName("splashScreen"));
    publisherSplash = std::dynamic_pointer_cast<PublisherSplash>(childByName("publisherSplash"));
    awardsLayer = std::dynamic_pointer_cast<Sprite>(childByName("awardsLayer"));
    contentsHolder = std::dynamic_pointer_cast<Sprite>(childByName("contentsHolder"));
    headerHolder = std::dynamic_pointer_cast<Sprite>(childByName("headerHolder"));
    // The studio's splash lies under the publisher's until that fades: the
    // first frame draws one splash only.
    if (splashScreen) splashScreen->setVisible(false);
    addEventListener(Event::ADDED_TO_STAGE, this, &Tolvo::onFirstAdded);
    setProgress(0.1);
    tweens().delayedCall(initStep, this, &Tolvo::init);
}

Tolvo::~Tolvo() {
    // Data::data is static and can outlive this object; a listener left on it would call into a
    // destroyed object.
    if (Data::data) Data::data->removeListenersOf(this);
}

void Tolvo::onFirstAdded() {
    // Works once only: adding this object to the stage again must not undo the quality chosen by
    // later steps.
    if (stageSet_ || !stage()) return;
    stageSet_ = true;
    stage()->setQuality("medium");
}

void Tolvo::setProgress(double p) {
    if (!loader) return;
    // The bar's scale is the fraction done; start-up sets 0.1, 0.33, 0.66 and 1.
    if (auto* bar = loader->getChildByName("progress")) bar->setScaleX(p);
}

void Tolvo::trackEvent(const std::string& name) {
    // Events sent before init() has created the data are dropped.
    if (Data::data) Data::data->trackEvent(name);
}

// --- start-up ---

void Tolvo::init() {
    if (splashScreen) splashScreen->setVisible(true);
    Data::data = std::make_shared<Data>(stage());
    setProgress(0.33);
    tweens().delayedCall(initStep, this, &Tolvo::init2);
}

void Tolvo::init2() {
    backgroundClip = std::make_shared<Background>();
    backgroundClip->setName("backgroundClip");
    addChildAt(backgroundClip, 0);
    selectLanguage = std::make_shared<SelectLanguage>();
    // Listening as soon as the screen exists, so no choice is lost.
    selectLanguage->addEventListener(SelectLanguage::LANGUAGE_SELECTED, this, &Tolvo::languageSelected);
    addChildAt(selectLanguage, 2);
    header = std::make_shared<Header>();
    header->setName("header");

    mainMenu = std::make_shared<MainMenuSection>();
    playProcess = std::make_shared<PlaySection>();
    createProcess = std::make_shared<CreateSection>();
    trophies = std::make_shared<Trophies>();
    stats = std::make_shared<Stats>();
    info = std::make_shared<Info>();
    myTolvo = std::make_shared<MyTolvo>();
    userOptions = std::make_shared<UserOptions>();
    shareTolvo = std::make_shared<ShareTolvo>();
    headerFilters = std::make_shared<FiltersBar>();
    headerCreate = std::make_shared<CreateBar>();
    for (LiquidComponent* c : {static_cast<LiquidComponent*>(header.get()), static_cast<LiquidComponent*>(headerFilters.get()),
                               static_cast<LiquidComponent*>(headerCreate.get())})
        c->setHost(this);
    for (const char* name : {"mainMenu", "playProcess", "createProcess", "trophies", "stats", "info", "myTolvo",
                             "userOptions", "shareTolvo"})
        if (auto s = sectionNamed(name)) {
            s->setHost(this);
            // Not shown yet: nothing it schedules runs before it comes in.
            s->workScope().close();
        }

    if (awardsLayer) awardsLayer->setVisible(false);
    extraHeadersMask->setVisible(false);
    setProgress(0.66);
    tweens().delayedCall(initStep, this, &Tolvo::init3);
}

void Tolvo::init3() {
    numberF = std::make_shared<platform::NumberFormat>(countFormat());
    if (Data::data) {
        Data::data->addEventListener(Data::SET_SOUND, this, &Tolvo::applySound);
        Data::data->addEventListener(Data::CHANGE_BG, this, &Tolvo::applyBackground);
        Data::data->addEventListener(Data::TROPHY, this, &Tolvo::showTrophy);
    }
    applySound();
    applyBackground();
    trackEvent("GameStart");
    setProgress(1);
    tweens().delayedCall(initStep, this, &Tolvo::init4);
}

void Tolvo::init4() {
    if (splashScreen)
        if (auto* logo = splashScreen->getChildByName("logo")) logo->setAlpha(0);
    if (loader && loader->parent()) loader->parent()->removeChild(loader.get());
    if (publisherSplash)
        tweens().to(publisherSplash, 1, {{Prop::Alpha, 0}},
                     {.overwrite = true, .onComplete = Callback(this, &Tolvo::removePublisher)});
}

void Tolvo::removePublisher() {
    if (publisherSplash) removeChild(publisherSplash.get());
    publisherSplash.reset();
    if (stage()) stage()->setQuality("high");
    if (splashScreen)
        if (auto logo = splashScreen->childByName("logo"))
            tweens().to(logo, 1, {{Prop::Alpha, 1}},
                         {.overwrite = true, .onComplete = Callback(this, &Tolvo::showSplashScreen)});
}

void Tolvo::showSplashScreen() {
    if (stage()) stage()->setQuality("medium");
    if (splashScreen)
        if (auto logo = splashScreen->childByName("logo"))
            tweens().to(logo, 1, {{Prop::Alpha, 0}},
                         {.delay = 2, .overwrite = true, .onComplete = Callback(this, &Tolvo::hideBrislanLogo)});
}

void Tolvo::hideBrislanLogo() {
    if (splashScreen)
        tweens().to(splashScreen, 1, {{Prop::Alpha, 0}},
                     {.overwrite = true, .onComplete = Callback(this, &Tolvo::removeSplashScreen)});
}

void Tolvo::removeSplashScreen() {
    // The data finishes its own start only now, when the last fade has ended.
    if (Data::data) Data::data->finishInit();
    if (splashScreen) removeChild(splashScreen.get());
    splashScreen.reset();
}

// --- layout ---

void Tolvo::setScreenSize(int width, int height) {
    centerX = nearest(width / 2.0);
    centerY = nearest(height / 2.0);
    if (!currSection.empty()) {
        if (auto s = sectionNamed(currSection)) {
            guarded([&] {
                bool sliding = tweens().isTweening(s.get());
                tweens().killTweensOf(s.get());
                s->setPosition(centerX, centerY);
                // A slide cut short by the new size still ends as a slide does, once
                // everything (this class, the section itself) is laid out for that size.
                if (sliding) tweens().delayedCall(0, slideDone(s, true));
            });
        }
    }
    auto& g = extraHeadersMask->graphics();
    g.clear();
    g.beginFill(0, 0);
    g.drawRect(0, 60, width, 100);
    g.endFill();
    WIDTH = width;
    HEIGHT = height;
    if (loader) {
        loader->setY(HEIGHT - 11);
        loader->setWidth(WIDTH - 22);
    }
    fitTrophyBanner();
}

// --- sections ---

std::shared_ptr<LiquidComponent> Tolvo::sectionNamed(const std::string& name) const {
    // Names are compared exactly; an empty or unknown name gives null, and so does a known one
    // before init2() has made the sections.
    if (name == "mainMenu") return mainMenu;
    if (name == "playProcess") return playProcess;
    if (name == "createProcess") return createProcess;
    if (name == "myTolvo") return myTolvo;
    if (name == "shareTolvo") return shareTolvo;
    if (name == "trophies") return trophies;
    if (name == "stats") return stats;
    if (name == "info") return info;
    if (name == "userOptions") return userOptions;
    return nullptr;
}

bool Tolvo::inHistory(const std::string& name) {
    // Only these four are places to go back to. Leaving any other section, such as stats or info,
    // adds nothing to the history.
    return name == "mainMenu" || name == "createProcess" || name == "playProcess" || name == "myTolvo";
}

void Tolvo::putSection(const std::string& s, bool now) {
    // On the way to the language screen nothing more comes in.
    if (s == currSection || leavingForLanguage_) return;
    std::shared_ptr<LiquidComponent> incoming;
    if (!s.empty()) {
        incoming = sectionNamed(s);
        if (!incoming) {
            platform::trace("putSection: no section named " + s);
            return;
        }
    }
    if (!currSection.empty()) {
        if (inHistory(currSection)) {
            std::erase(history, currSection);
            history.push_back(currSection);
        }
        hideFilters();
        hideCreate();
        if (auto out = sectionNamed(currSection)) leave(out, now);
    }
    currSection = s;
    if (incoming) enter(incoming);
    showStudioLogo(true);
    trackEvent("section/" + s);
}

SectionState Tolvo::sectionState(const LiquidComponent& section) const {
    auto it = states_.find(&section);
    return it == states_.end() ? SectionState::Gone : it->second;
}

void Tolvo::setState(const LiquidComponent& section, SectionState state) {
    if (state == SectionState::Gone)
        states_.erase(&section);
    else
        states_[&section] = state;
}

void Tolvo::enter(const std::shared_ptr<LiquidComponent>& y) {
    // Put back before it has left: it leaves at once and comes in afresh, its set-up run again.
    if (sectionState(*y) == SectionState::Leaving) {
        tweens().killTweensOf(y.get());
        slideEnded(y, false);
    }
    setState(*y, SectionState::Entering);
    y->workScope().open();
    y->setAlpha(1);
    y->setPosition(centerX - offX, centerY + offY);
    y->setRotation(-rotateClip);
    // Deaf until its slide has ended.
    y->setMouseEnabled(false);
    y->setMouseChildren(false);
    for (const char* name : {SHOW_FILTERS, SHOW_CREATE, HIDE_FILTERS, HIDE_CREATE})
        y->addListener(name, sectionEvent(y.get(), name));
    if (contentsHolder) contentsHolder->addChild(y);
    guarded([&] { y->setCacheAsBitmap(true); });
    if (auto* h = hooksOf(y.get())) guarded([&] { h->beforeTweening(); });
    slide(y, true, false);
}

void Tolvo::leave(const std::shared_ptr<LiquidComponent>& out, bool now) {
    setState(*out, SectionState::Leaving);
    out->setMouseEnabled(false);
    out->setMouseChildren(false);
    // Nothing it scheduled acts from here on, and the tutorial bubble it borrowed goes with it.
    out->workScope().close();
    if (tutorial_ && tutorialBorrower_ == out.get()) endTutorialLoan();
    // Its pop-ups, and the keyboard for its fields with the lift, go as it starts to leave.
    if (overlay_) overlay_->removeChildren();
    if (auto* s = stage(); s && out->contains(s->focus())) s->setFocus(nullptr);
    liftForKeyboard(0);
    guarded([&] { out->setCacheAsBitmap(true); });
    if (auto* h = hooksOf(out.get())) guarded([&] { h->beforeTweening(); });
    slide(out, false, now);
}

Callback Tolvo::sectionEvent(LiquidComponent* from, const char* name) {
    const std::string event = name;
    return Callback::keyed(this, name, [this, from, event] { onSectionEvent(from, event); });
}

void Tolvo::onSectionEvent(const LiquidComponent* from, const std::string& name) {
    // The bars belong to the section on screen: one that is leaving moves none.
    auto current = sectionNamed(currSection);
    if (!from || current.get() != from) return;
    if (name == SHOW_FILTERS) showFilters();
    else if (name == HIDE_FILTERS) hideFilters();
    else if (name == SHOW_CREATE) showCreate();
    else if (name == HIDE_CREATE) hideCreate();
}

// Makes the callback that ends a slide. It holds the section weakly, so a pending end neither
// keeps the section alive nor acts on one that is gone. Its key is made of this object and the
// section, the same for both directions, so slide() can cancel an end that setScreenSize()
// scheduled without having that callback at hand.
Callback Tolvo::slideDone(const std::shared_ptr<LiquidComponent>& section, bool in) {
    std::weak_ptr<LiquidComponent> weak = section;
    return Callback::keyed(this, section.get(), [this, weak, in] {
        if (auto s = weak.lock()) slideEnded(s, in);
    });
}

void Tolvo::slide(const std::shared_ptr<LiquidComponent>& section, bool in, bool now) {
    auto done = slideDone(section, in);
    // An end still owed from a resize is replaced by this slide's.
    tweens().killDelayedCallsTo(done.key());
    platform::TweenOptions o;
    o.overwrite = true;
    o.onComplete = done;
    // The slide bends around a control point; with the offsets used it lies on
    // the straight line, so sections move straight up and down.
    if (in) {
        o.delay = 0.6;
        o.ease = Ease::CubicOut;
        o.bezier = platform::Point{double(centerX - offX), double(centerY)};
        tweens().to(section, 1, {{Prop::X, centerX}, {Prop::Y, centerY}, {Prop::Rotation, 0}, {Prop::Alpha, 1}}, o);
    } else {
        platform::Point to{centerX + offX, centerY + offY};
        o.delay = 0.1;
        o.ease = Ease::CubicIn;
        o.bezier = platform::Point{double(centerX + offX), double(centerY)};
        tweens().to(section, now ? 0.05 : 0.5,
                     {{Prop::X, to.x}, {Prop::Y, to.y}, {Prop::Rotation, rotateClip}, {Prop::Alpha, 1}}, o);
    }
}

void Tolvo::slideEnded(const std::shared_ptr<LiquidComponent>& section, bool in) {
    // A slide's end arriving after the section changed course is not its own.
    const auto state = sectionState(*section);
    if (in ? state != SectionState::Entering : state != SectionState::Leaving) return;
    guarded([&] { section->setCacheAsBitmap(false); });
    auto* h = hooksOf(section.get());
    if (in) {
        setState(*section, SectionState::Current);
        section->setMouseEnabled(true);
        section->setMouseChildren(true);
        if (h) guarded([&] { h->afterTweeningIn(); });
        return;
    }
    setState(*section, SectionState::Gone);
    if (h) guarded([&] { h->afterTweeningOut(); });
    for (const char* name : {SHOW_FILTERS, SHOW_CREATE, HIDE_FILTERS, HIDE_CREATE})
        section->removeListener(name, sectionEvent(section.get(), name).key());
    if (contentsHolder) contentsHolder->removeChild(section.get());
}

// Goes to the newest entry of the history, or to the main menu when there is none. The entry is
// taken off the list before the section is asked for.
void Tolvo::backToLastSection() {
    std::string target = "mainMenu";
    if (!history.empty()) {
        target = history.back();
        history.pop_back();
    }
    putSection(target);
    // putSection() has just pushed the section being left if inHistory() accepts it, and this
    // takes it off again, so that going back does not lead forward next time. With mainMenu in the
    // history and createProcess showing, the list goes from mainMenu to empty, to createProcess,
    // to empty.
    if (!history.empty()) history.pop_back();
}

// --- header and extra bars ---

void Tolvo::enterHeaders() {
    if (!headerHolder) return;
    if (headerFilters) {
        headerFilters->setY(-unmaskedHeight(*headerFilters));
        headerHolder->addChild(headerFilters);
    }
    if (headerCreate) {
        headerCreate->setY(-2 * unmaskedHeight(*headerCreate));
        headerCreate->addEventListener(HeaderCreate::RESET_CREATE, this, &Tolvo::resetCreate);
        headerHolder->addChild(headerCreate);
    }
    headerHolder->addChild(extraHeadersMask);
    if (header) {
        header->setY(-header->height());
        header->setMouseChildren(true);
        headerHolder->addChild(header);
        tweens().to(header, 1, {{Prop::Y, 0}}, {.ease = Ease::QuartOut, .overwrite = true});
    }
}

void Tolvo::showBar(LiquidComponent* bar, LiquidComponent* other, double seconds, double y) {
    if (!bar) return;
    // One mask serves both bars: the other gives it up.
    if (other && other->mask() == extraHeadersMask) other->setMask(nullptr);
    bar->setMask(extraHeadersMask);
    bar->setMouseEnabled(true);
    // The filter bar is one button as a whole; the create bar's buttons take their own taps.
    bar->setMouseChildren(bar != headerFilters.get());
    tweens().to(bar, seconds, {{Prop::Y, y}}, {.ease = Ease::CubicOut, .overwrite = true});
}

void Tolvo::hideBar(LiquidComponent* bar, double heights) {
    if (!bar) return;
    // Deaf as it goes: a tap on it while it slides away would act for a section that is leaving.
    bar->setMouseEnabled(false);
    bar->setMouseChildren(false);
    // Out of sight by its whole height, not the part the band lets through.
    tweens().to(bar, 1, {{Prop::Y, -heights * unmaskedHeight(*bar)}}, {.ease = Ease::CubicIn, .overwrite = true});
}

void Tolvo::showFilters() { showBar(headerFilters.get(), headerCreate.get(), 1.5, 48); }
void Tolvo::hideFilters() {
    if (headerFilters) headerFilters->closeFilters();
    hideBar(headerFilters.get(), 1);
}
void Tolvo::showCreate() { showBar(headerCreate.get(), headerFilters.get(), 1, 52); }
void Tolvo::hideCreate() { hideBar(headerCreate.get(), 2); }

void Tolvo::resetCreate() {
    // The bar's Change acts on the create section only while it is the one on screen.
    if (createProcess && currSection == "createProcess") createProcess->showStep1fromStep2();
}

// --- the language screen and the way into the game ---

void Tolvo::goToLanguageScreen() {
    putSection("");
    leavingForLanguage_ = true;
    // Deaf while it leaves: a quick tap must not bring a section in under the language screen.
    if (header) header->setMouseChildren(false);
    if (headerFilters) tweens().to(headerFilters, 1, {{Prop::Y, -80}}, {.ease = Ease::QuartOut, .overwrite = true});
    if (headerCreate) tweens().to(headerCreate, 1, {{Prop::Y, -80}}, {.ease = Ease::QuartOut, .overwrite = true});
    if (header) tweens().to(header, 1, {{Prop::Y, -100}}, {.ease = Ease::QuartOut, .overwrite = true});
    // A second tap meanwhile does not bring the screen in twice.
    tweens().killDelayedCallsTo(this, &Tolvo::goToLanguageScreen2);
    tweens().delayedCall(1, this, &Tolvo::goToLanguageScreen2);
    trackEvent("changeLanguage");
}

void Tolvo::goToLanguageScreen2() {
    for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(headerFilters.get()),
                                          static_cast<platform::DisplayObject*>(headerCreate.get()),
                                          static_cast<platform::DisplayObject*>(extraHeadersMask.get()),
                                          static_cast<platform::DisplayObject*>(header.get())}) {
        if (part && headerHolder) guarded([&] { headerHolder->removeChild(part); });
    }
    if (Data::data) Data::data->clear();
    if (playProcess) {
        playProcess->reset();
        if (playProcess->solveBox) playProcess->solveBox->setVisible(false);
        if (playProcess->solved) playProcess->solved->setVisible(false);
    }
    if (backgroundClip) {
        backgroundClip->gotoAndStop(1);
        backgroundClip->setScreenSize(backgroundClip->currentWidth, backgroundClip->currentHeight);
    }
    if (selectLanguage) {
        addChild(selectLanguage);
        selectLanguage->setAlpha(0);
        tweens().to(selectLanguage, 1, {{Prop::Alpha, 1}}, {.delay = 1, .overwrite = true});
    }
}

void Tolvo::languageSelected() {
    // at() throws for an index outside the labels, and a negative one turns into a huge index and
    // throws as well. Catching it here means that only the tracking event is lost, not the way
    // into the game.
    try {
        int lan = Data::data ? Data::data->lan : 0;
        trackEvent("LanguageSelected_" + Constants::lanLabelsArray.at(static_cast<std::size_t>(lan)));
    } catch (...) {
    }
    if (backgroundClip) backgroundClip->goIn();
    if (selectLanguage && selectLanguage->parent()) selectLanguage->parent()->removeChild(selectLanguage.get());
    gotoGame();
}

void Tolvo::gotoGame() {
    leavingForLanguage_ = false;
    tweens().delayedCall(0.9, this, &Tolvo::enterHeaders);
    tweens().delayedCall(0.9, this, &Tolvo::putMainMenu);
    if (platform::Capabilities::hasBackKey() && stage()) {
        stage()->addEventListener(KeyEvent::KEY_DOWN, this, &Tolvo::onKeyDown);
        stage()->addEventListener(KeyEvent::KEY_UP, this, &Tolvo::onKeyUp);
    }
}

void Tolvo::putMainMenu() { putSection("mainMenu"); }

bool Tolvo::backKeyForUs(const KeyEvent& e) const {
    // Both key handlers ask this same question, so press and release are judged alike.
    if (e.keyCode() != platform::Keyboard::BACK || !stage()) return false;
    // While the soft keyboard shows, the back key closes it.
    return platform::SoftKeyboard::of(*stage()).area().height == 0;
}

void Tolvo::onKeyDown(KeyEvent& e) {
    if (!backKeyForUs(e)) return;
    e.stopPropagation();
    // Keeps the platform from acting on the key as well; quitting happens only through the calls
    // below.
    e.preventDefault();
    if (currSection == "mainMenu") {
        platform::AppLifecycle::main().quit();
    } else if (currSection.empty()) {
        // Between sections: quit from the language screen, otherwise wait for the next section.
        if (selectLanguage && selectLanguage->parent() == this) platform::AppLifecycle::main().quit();
    } else {
        backToLastSection();
    }
}

// The press has already done the work; the release is only swallowed so that nobody else acts on
// it.
void Tolvo::onKeyUp(KeyEvent& e) {
    if (!backKeyForUs(e)) return;
    e.stopPropagation();
    e.preventDefault();
}

// --- settings, reset, tutorial, trophies ---

void Tolvo::applySound() {
    // Without data the sound counts as on.
    bool on = Data::data ? Data::data->sound() : true;
    platform::SoundMixer::setVolume(on ? 1 : 0);
}

void Tolvo::applyBackground() {
    if (backgroundClip && Data::data) backgroundClip->changeBg(Data::data->currBg());
}

void Tolvo::restartCreate() {
    if (createProcess) createProcess->restart();
}

void Tolvo::showStudioLogo(bool on) {
    // The logo has its own room only beside the main menu and the language
    // screen; every other screen's panels reach over its place.
    const bool roomForIt = currSection.empty() || currSection == "mainMenu";
    if (auto* logo = backgroundClip ? backgroundClip->getChildByName("logo") : nullptr) logo->setVisible(on && roomForIt);
}

const platform::NumberFormat& Tolvo::numberFormat() const {
    // Static, so the reference handed out stays valid after the call.
    static const platform::NumberFormat fallback = countFormat();
    return numberF ? *numberF : fallback;
}

void Tolvo::resetData() {
    if (Data::data) Data::data->reset();
    if (headerFilters) headerFilters->tickAllCategories();
}

std::shared_ptr<InteractiveTutorial> Tolvo::getTutorial(const LiquidComponent& borrower) {
    // Lent only to the section on screen: one that is leaving gets none.
    auto current = sectionNamed(currSection);
    if (current.get() != &borrower) return nullptr;
    if (!tutorial_) tutorial_ = std::make_shared<InteractiveTutorial>();
    tutorialBorrower_ = &borrower;
    // Taken again while it shrinks away: it stays.
    tutorial_->stay();
    addChild(tutorial_);
    return tutorial_;
}

void Tolvo::endTutorialLoan() {
    tutorialBorrower_ = nullptr;
    if (tutorial_) tutorial_->endLoan();
}

// The first match wins: the header's own children, then those in its info box, then the filters
// bar. The result is null when none has the name.
platform::DisplayObject* Tolvo::headerControl(const std::string& name) {
    if (header) {
        if (auto* d = header->getChildByName(name)) return d;
        if (auto* box = header->child<platform::Container>("info"))
            if (auto* d = box->getChildByName(name)) return d;
    }
    // The bar's own indicators, not the pop-up's rows of the same names.
    if (headerFilters && headerFilters->filterOptions) return headerFilters->filterOptions->getChildByName(name);
    return nullptr;
}

platform::Container* Tolvo::overlayLayer() {
    // Raised each time it is asked for, so what opens now lies over the tutorial
    // bubble and the header as it would on the root itself.
    addChild(overlay_);
    return overlay_.get();
}

void Tolvo::liftForKeyboard(double dy) { setY(std::isfinite(dy) ? -dy : 0); }

void Tolvo::removeTutorial(const LiquidComponent& borrower) {
    // Given back by the section that has it; another's leftover give-back changes nothing.
    if (tutorial_ && tutorialBorrower_ == &borrower) endTutorialLoan();
}

void Tolvo::showTrophy() {
    if (!awardsLayer || !Data::data) return;
    int n = Data::data->lastTrophy;
    auto* title = awardsLayer->child<TextField>("trophyTitle");
    auto* name = awardsLayer->child<TextField>("trophyName");
    auto* bg = awardsLayer->getChildByName("bg");
    if (title) title->setText(Copies::getCopy("awardsTitle"));
    if (name) name->setText(Copies::getCopy("trophiesCopies", n));
    if (bg && title && name) {
        bg->setWidth(std::max(title->textWidth(), name->textWidth()) + 34);
        bg->setHeight(name->textHeight() + 90);
    }
    fitTrophyBanner();
    const double top = trophyBannerTop();
    awardsLayer->setVisible(true);
    awardsLayer->setBlendMode(platform::BlendMode::Layer);
    awardsLayer->setAlpha(0);
    awardsLayer->setY(top - TROPHY_DROP);
    tweens().to(awardsLayer, 0.3, {{Prop::Y, top}, {Prop::Alpha, 1}},
                 {.ease = Ease::CubicOut, .overwrite = true, .onComplete = Callback(this, &Tolvo::trophyShown)});
}

void Tolvo::fitTrophyBanner() {
    // A long name on a narrow screen: the banner shrinks to keep the same margin on the right.
    auto* bg = awardsLayer ? awardsLayer->getChildByName("bg") : nullptr;
    if (!bg) return;
    // With WIDTH 320 and the banner at x 10 the room is 300; a background ending at 400 gives a
    // scale of 0.75.
    const double room = WIDTH - 2 * awardsLayer->x();
    const double wide = bg->x() + bg->width();
    // The test on room avoids a zero or negative scale on a very narrow screen or before the size
    // is known. When the banner fits, the scale returns to 1, undoing an earlier shrink.
    awardsLayer->setScale(wide > room && room > 0 ? room / wide : 1);
}

double Tolvo::trophyBannerTop() const {
    // Under the header, and under an extra bar that is down or coming, so it hides none of their words.
    double top = 64;
    for (auto* bar : {static_cast<LiquidComponent*>(headerFilters.get()), static_cast<LiquidComponent*>(headerCreate.get())})
        if (bar && bar->y() > 0) top = std::max(top, bar->y() + unmaskedHeight(*bar) + 6);
    return top;
}

void Tolvo::trophyShown() {
    tweens().to(awardsLayer, 0.3, {{Prop::Y, awardsLayer->y() - TROPHY_DROP}, {Prop::Alpha, 0}},
                 {.ease = Ease::CubicIn, .delay = 3, .overwrite = true, .onComplete = Callback(this, &Tolvo::hideTrophy)});
}

void Tolvo::hideTrophy() {
    // Hidden once transparent, until showTrophy() makes it visible again.
    if (awardsLayer) awardsLayer->setVisible(false);
}

}  // namespace game
