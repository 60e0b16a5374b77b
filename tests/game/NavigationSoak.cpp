/*
 * Walks the running game headless as a player would and tests a set of rules on what is shown,
 * what takes taps and what is saved after each step. A step is one word of text: nextStep invents
 * it from a seeded generator, run carries it out, stepAndCheck logs it with the faults found, and
 * report writes the log to a file that replay can walk again. This works only while the same seed
 * gives the same steps, so launch clears what an earlier walk left and the played server fails
 * calls by a fixed formula. SoakChecks remembers the section, bar heights and bubble holder of the
 * previous check, so checks must follow the steps in order.
 */
#include "NavigationSoak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "DataFixture.h"
#include "game/Constants.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/CustomComboBox.h"
#include "game/header/Header.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/MyTolvo.h"
#include "game/sections/TutorializedCreateProcess.h"
#include "game/sections/TutorializedMainMenu.h"
#include "game/sections/TutorializedPlayProcess.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/HeaderCreate.h"
#include "game/sections/mytolvo/OneMyTolvo.h"
#include "game/sections/play/DrawTolvo.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/NoHintPoints.h"
#include "game/sections/play/SolveBox.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/PointerInput.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/system/ScreenMetrics.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"
#include "riddle/RemoteMethods.h"

namespace testing_support {

using game::Data;
using nlohmann::json;
using platform::DisplayObject;
using platform::Tweener;

namespace {

// An object counts as within itself. A null on either side gives false, so callers can pass the
// target of a tap that hit nothing or a bar that does not exist.
bool within(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// What a player sees: shown all the way up, and not faded out.
bool shown(const DisplayObject& o) {
    // An object taken off the display can still have its visible flag set, so the flags alone
    // would not tell.
    if (!o.stage()) return false;
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    return true;
}

// Shown all the way up, faded or not: what takes taps.
bool upForTaps(const DisplayObject& o) {
    if (!o.stage()) return false;
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible()) return false;
    return true;
}

// Ancestors faded out to nothing.
bool faded(const DisplayObject& o) {
    // The object's own alpha counts as well as its ancestors'. One level at zero is enough to hide
    // all below it.
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (p->alpha() <= 0) return true;
    return false;
}

// In stage coordinates, since it is compared with the stage size and used for taps. The point can
// lie off screen or under something else, so callers test it before they rely on it.
platform::Point middle(const DisplayObject& o) {
    auto b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// The right and bottom edges are outside: on a stage 1280 wide, 1279 is on screen and 1280 is not.
bool onScreen(platform::Stage& stage, platform::Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x < stage.stageWidth() &&
           p.y < stage.stageHeight();
}

// Whole pixels as "640,400", the form in which run reads a point back from a step.
std::string at(platform::Point p) { return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)); }

std::string named(const std::string& s) { return s.empty() ? std::string("no section") : s; }

// Up to four names, outermost first and joined by slashes, with "?" for an unnamed object. It lets
// a fault tell apart buttons that share a name.
std::string trail(const DisplayObject* o) {
    std::string out;
    for (int depth = 0; o && depth < 4; o = o->parent(), ++depth) {
        if (!out.empty()) out = "/" + out;
        out = (o->name().empty() ? "?" : o->name()) + out;
    }
    return out;
}

// Visits shown objects topmost first, as a finger finds them.
template <class F>
DisplayObject* findTopmost(const platform::Container& c, F&& pick) {
    // Later children are drawn over earlier ones, so the loop runs backwards. A container's
    // children are asked before the container itself, which lies behind them, and a hidden child
    // is skipped with all it holds. The container passed in is never offered to pick.
    for (int i = c.numChildren() - 1; i >= 0; --i) {
        auto* child = c.getChildAt(i);
        if (!child->visible()) continue;
        if (auto* sub = dynamic_cast<const platform::Container*>(child))
            if (auto* hit = findTopmost(*sub, pick)) return hit;
        if (pick(*child)) return child;
    }
    return nullptr;
}

// The same order as findTopmost but without stopping. It looks at the visible flags alone, so a
// caller that cares about fading must still test for it.
template <class F>
void forEachShown(const platform::Container& c, F&& f) {
    for (int i = c.numChildren() - 1; i >= 0; --i) {
        auto* child = c.getChildAt(i);
        if (!child->visible()) continue;
        if (auto* sub = dynamic_cast<const platform::Container*>(child)) forEachShown(*sub, f);
        f(*child);
    }
}

// What the shell hangs outside the sections: the root's children, and theirs (a layer over the sections).
template <class F>
void forEachOutsideSections(const game::Tolvo& m, F&& f) {
    // Goes two levels down and no further. The holder of the sections is left out, so a find here
    // surely hangs outside any section.
    for (auto& child : m.children()) {
        if (child.get() == m.contentsHolder.get()) continue;
        f(*child);
        if (auto* layer = dynamic_cast<const platform::Container*>(child.get()))
            for (auto& inLayer : layer->children()) f(*inLayer);
    }
}

game::InteractiveTutorial* bubbleOf(const game::Tolvo& m) {
    // Asks the sections that may have borrowed the bubble first, then searches the display. The
    // search finds a bubble that is up though no section holds it, which check reports as a fault
    // of its own.
    for (auto* lent : {m.mainMenu ? m.mainMenu->tutorial.get() : nullptr,
                       m.playProcess ? m.playProcess->tutorial.get() : nullptr,
                       m.createProcess ? m.createProcess->tutorial.get() : nullptr})
        if (lent && lent->stage()) return lent;
    game::InteractiveTutorial* found = nullptr;
    forEachOutsideSections(m, [&](DisplayObject& o) {
        if (!found) found = dynamic_cast<game::InteractiveTutorial*>(&o);
    });
    return found;
}

std::vector<game::OneMyTolvo*> rowsOf(const game::MyTolvo& screen) {
    std::vector<game::OneMyTolvo*> out;
    auto* h = screen.child<platform::Sprite>("myTolvoListHolder");
    auto* list = h ? h->child<platform::Sprite>("myTolvoListClip") : nullptr;
    // A list that has not been built counts as a list without rows, so the rules can run at any
    // moment of a visit.
    if (!list) return out;
    for (auto& c : list->children())
        if (auto* r = dynamic_cast<game::OneMyTolvo*>(c.get())) out.push_back(r);
    return out;
}

// A section's pop-up, hung on the display (the root or a layer over the sections) outside the section.
struct Popup {
    const DisplayObject* object;
    std::string owner;
};

std::vector<Popup> popupsOf(const game::Tolvo& m) {
    std::vector<Popup> out;
    auto add = [&](const DisplayObject* o, const char* owner) {
        // A pop-up hung inside its own section leaves the display with it and needs no rule, so it
        // is not listed. If the owner cannot be found the pop-up is kept, and check then counts
        // its section as gone.
        const auto section = m.sectionNamed(owner);
        if (o && o->stage() && !(section && within(o, section.get()))) out.push_back({o, owner});
    };
    if (m.headerFilters) {
        add(m.headerFilters->tapa.get(), "playProcess");
        add(m.headerFilters->filterPopup.get(), "playProcess");
    }
    if (m.playProcess) add(m.playProcess->noHintPoints.get(), "playProcess");
    if (m.createProcess && m.createProcess->step2) {
        add(m.createProcess->step2->swatches.get(), "createProcess");
        add(m.createProcess->step2->swatchesCover.get(), "createProcess");
    }
    // The drop-downs of the first create step.
    forEachOutsideSections(m, [&](DisplayObject& o) {
        // These are known by name alone, as the display gives no link from a drop-down back to its
        // combo box.
        if (o.name() == "comboCover" || o.name() == "comboList") add(&o, "createProcess");
    });
    return out;
}

// A preset's screen (the tablet for an unknown name) turned to the orientation asked for.
platform::ScreenOverride presetScreen(const std::string& name, bool portrait) {
    auto screen = platform::ScreenMetrics::preset(name).value_or(*platform::ScreenMetrics::preset("tablet"));
    int w = screen.width.value_or(1280), h = screen.height.value_or(800);
    // Swaps the sides when the preset lies the other way: 1280 by 800 asked for as portrait
    // becomes 800 by 1280, and asked for as landscape it stays.
    if (portrait != (h > w)) std::swap(w, h);
    screen.width = w;
    screen.height = h;
    return screen;
}

}  // namespace

// --- the rules ---

std::vector<SoakFault> SoakChecks::check(game::Tolvo& m, platform::HeadlessHost& host, bool settled) {
    // Collects all faults of one moment instead of stopping at the first. The settled flag says
    // that the slides have had time to end, which turns on the stricter rules: no second section,
    // no lifted root, and saved files equal to the model.
    std::vector<SoakFault> out;
    auto fault = [&](std::string kind, std::string detail) { out.push_back({std::move(kind), std::move(detail)}); };
    auto& tw = Tweener::main();
    auto& stage = host.stage();
    const std::string cur = m.currSection;
    const auto curSec = m.sectionNamed(cur);
    auto* holder = m.contentsHolder.get();
    if (!holder) return out;
    // Still on its way in: no taps for it yet.
    const bool entering = curSec && m.sectionState(*curSec) == game::SectionState::Entering;
    // Climbs to the ancestor that hangs directly in the section holder, which is the section
    // itself. Anything outside the holder, such as a bar, the header or a pop-up, gives null.
    auto sectionIn = [&](const DisplayObject* o) -> const DisplayObject* {
        for (; o; o = o->parent())
            if (o->parent() == holder) return o;
        return nullptr;
    };

    // One current section on the display; others only while they slide out.
    if (curSec && curSec->parent() != holder) fault("current section not on the display", cur);
    // The life the main class keeps for each section agrees with what shows.
    if (curSec) {
        const auto st = m.sectionState(*curSec);
        // A current section may still be sliding in between steps, but not once settled. Any other
        // state means that the main class's record and its current name disagree.
        if (st != game::SectionState::Entering && st != game::SectionState::Current)
            fault("current section neither entering nor current", cur);
        if (settled && st != game::SectionState::Current) fault("current section not in once settled", cur);
    }
    for (auto& c : holder->children())
        if (auto* s = dynamic_cast<game::LiquidComponent*>(c.get());
            s && c.get() != curSec.get() && m.sectionState(*s) != game::SectionState::Leaving)
            fault("a section on the display beside the current one is not leaving", c->name());
    for (auto& c : holder->children()) {
        if (c.get() == curSec.get()) continue;
        // Between steps a second section may be there as long as a tween is moving it out. One
        // that stands still would stay for good, so it is a fault even before settling.
        if (settled)
            fault("section left on the display once settled", c->name() + " beside " + named(cur));
        else if (!tw.isTweening(c.get()))
            fault("section on the display neither current nor sliding out", c->name() + " beside " + named(cur));
    }

    // The extra bars: in view only for their section.
    const bool filtersLegit = cur == "playProcess";
    const auto step = m.createProcess ? m.createProcess->currentStep() : game::CreateProcess::Step::None;
    // The create bar belongs to the second and third steps only, so being in the create section is
    // not enough.
    const bool createLegit =
        cur == "createProcess" && (step == game::CreateProcess::Step::Two || step == game::CreateProcess::Step::Three);
    // Judges a bar by its movement since the last check, kept in lastY and lastLegit, because a
    // bar sliding out is still in view for a while.
    auto bar = [&](game::LiquidComponent* b, const char* what, bool legit, double& lastY, bool& lastLegit) {
        if (!b || !b->parent() || !b->visible()) {
            // A height far below any real one, so a bar that turns up again later counts as coming
            // down.
            lastY = -1e9;
            lastLegit = legit;
            return;
        }
        const double y = b->y();
        // Out of its section, a bar standing at y 0 or more is a fault at once. A moving one is a
        // fault if it was already out of place at the last check and has come down since: from 5
        // to 20 is sliding in, from 30 to 20 is leaving. The first check after a section change
        // lets a moving bar pass, as its way out may just have begun.
        const bool moving = tw.isTweening(b);
        // Settled in view, or coming down into view, for a section that is not current.
        if (!legit && y >= 0 && (!moving || (!lastLegit && y > lastY + 0.5)))
            fault(std::string(what) + " in view without its section current",
                  "y " + std::to_string(std::lround(y)) + (moving ? " sliding in" : "") + " over " + named(cur));
        lastY = y;
        lastLegit = legit;
    };
    bar(m.headerFilters.get(), "filter bar", filtersLegit, lastFiltersY_, filtersLegit_);
    bar(m.headerCreate.get(), "create bar", createLegit, lastCreateY_, createLegit_);

    // The tutorial bubble speaks only for the current section.
    auto* bubble = bubbleOf(m);
    // A bubble on its way out is no longer held against anyone. Its cover is, in the other branch,
    // since a cover left up would go on blocking the screen.
    if (bubble && !bubble->disappearing()) {
        std::vector<std::string> borrowers;
        if (m.mainMenu && m.mainMenu->tutorial.get() == bubble) borrowers.push_back("mainMenu");
        if (m.playProcess && m.playProcess->tutorial.get() == bubble) borrowers.push_back("playProcess");
        if (m.createProcess && m.createProcess->tutorial.get() == bubble) borrowers.push_back("createProcess");
        const std::string page = bubble->message ? bubble->message->text().substr(0, 30) : std::string();
        const std::string what = (bubble->coverUp() ? " with its cover: \"" : ": \"") + page + "\"";
        if (borrowers.empty()) fault("tutorial bubble up, lent to no section", what);
        const std::string holderNow = borrowers.empty() ? std::string() : borrowers.front();
        // Decided once, when the holder changes, and then kept. If the play section took the
        // bubble while current and the player goes back, the fault reads as kept up; if it takes
        // it two checks after the player left, it reads as taken. The two point at different
        // causes.
        if (holderNow != bubbleHolder_) {
            bubbleHolder_ = holderNow;
            // Held since it was current (or since the step that left it): kept; else taken afterwards.
            holderTookItCurrent_ = holderNow == cur || holderNow == lastSection_;
        }
        for (auto& b : borrowers)
            if (b != cur)
                fault(holderTookItCurrent_ ? "tutorial bubble kept up by a section that is leaving"
                                           : "tutorial bubble taken by a section that is not current",
                      b + " holds it over " + named(cur) + what);
    } else {
        // Forgets the holder, so the next bubble is judged anew even if the same section takes it
        // again.
        bubbleHolder_.clear();
        if (bubble && bubble->coverUp()) fault("tutorial cover up without its bubble", "over " + named(cur));
    }

    // Input: only the current section once it is in, the header, and what they hung on the root.
    for (auto& c : holder->children()) {
        auto* s = dynamic_cast<platform::Container*>(c.get());
        // A section takes input if either it or its children may, so both switches must be off
        // while it enters or leaves.
        const bool takes = c->mouseEnabled() || (s && s->mouseChildren());
        if (c.get() == curSec.get()) {
            if (entering && takes) fault("entering section takes input before its slide-in ends", cur);
        } else if (takes) {
            fault("leaving section takes input", c->name() + " while " + named(cur) + " is current");
        }
    }
    // The switches above tell what should happen; these points ask the real hit test. The grid
    // puts one point in the middle of each of 24 cells, on a 1280 by 800 stage the first at about
    // 107,100.
    std::vector<platform::Point> probes;
    const double w = stage.stageWidth(), h = stage.stageHeight();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) probes.push_back({(i + 0.5) * w / 6, (j + 0.5) * h / 4});
    for (auto& c : holder->children()) {
        if (c.get() == curSec.get()) continue;
        // A section sliding out may show as a narrow strip that the grid misses, so nine points
        // follow its own bounds. Those off screen are dropped later.
        auto b = c->getBounds(nullptr);
        for (double fx : {0.2, 0.5, 0.8})
            for (double fy : {0.2, 0.5, 0.8}) probes.push_back({b.x + fx * b.width, b.y + fy * b.height});
    }
    if (m.headerCreate && m.headerCreate->bChange) probes.push_back(middle(*m.headerCreate->bChange));
    // Many points can hit the same wrong section, so each of these kinds is reported once per
    // check.
    std::set<std::string> seen;
    auto once = [&](const std::string& kind, const std::string& detail) {
        if (seen.insert(kind).second) fault(kind, detail);
    };
    for (auto p : probes) {
        if (!onScreen(stage, p)) continue;
        auto* t = platform::PointerInput::hitTarget(stage, p);
        // Hitting nothing or the bare stage means that no object would have taken the tap.
        if (!t || t == &stage) continue;
        if (auto* s = sectionIn(t)) {
            if (s != curSec.get())
                once("a tap reaches a section that is not current",
                     trail(t) + " at " + at(p) + " while " + named(cur) + " is current");
            else if (entering)
                once("entering section takes input before its slide-in ends", trail(t) + " at " + at(p));
            continue;
        }
        // A bar still sliding out may be hit on its way. One that has stopped and still takes taps
        // is the fault.
        if (within(t, m.headerCreate.get()) && !createLegit && !tw.isTweening(m.headerCreate.get()))
            once("create bar takes taps without its section current", trail(t) + " over " + named(cur));
        if (within(t, m.headerFilters.get()) && !filtersLegit && !tw.isTweening(m.headerFilters.get()))
            once("filter bar takes taps without its section current", trail(t) + " over " + named(cur));
    }

    // Pop-ups go with their section.
    for (auto& p : popupsOf(m)) {
        const auto ownerSec = m.sectionNamed(p.owner);
        // While the owner is still sliding out its pop-up may go with it. Once the owner has left
        // the display, or things have settled, a pop-up that is still up has outlived its section.
        const bool gone = !ownerSec || ownerSec->parent() != holder;
        if (p.owner != cur && (settled || gone))
            fault("pop-up left over another section", p.object->name() + " of " + p.owner + " over " + named(cur));
    }

    // The My Tolvo list: each riddle once, and either the list or the replay.
    if (auto* mt = m.myTolvo.get(); mt && mt->parent() == holder) {
        const auto rows = rowsOf(*mt);
        std::map<int, int> count;
        for (auto* r : rows) ++count[r->id];
        for (auto [id, n] : count)
            if (n > 1) {
                fault("a list holds a row twice", "My Tolvo row " + std::to_string(id) + " x" + std::to_string(n));
                break;
            }
        // Fewer rows than published riddles is normal, since a refused or broken one gets no row.
        // More can only come from rows added twice.
        const std::size_t published = Data::data ? Data::data->createdTolvo().size() : 0;
        if (rows.size() > published)
            fault("a list holds more rows than riddles",
                  "My Tolvo " + std::to_string(rows.size()) + " rows for " + std::to_string(published));
        auto* list = mt->child<platform::Sprite>("myTolvoListHolder");
        auto* preloader = mt->getChildByName("preloader");
        // Alpha is left out on purpose: a list faded to nothing still lies there for the hit test,
        // and the rules below need to know that.
        const bool listUp = list && upForTaps(*list) && !rows.empty();
        // A replay shows while a card of it does (Back flies them away and leaves the player empty).
        bool replayUp = false;
        // The player object may be visible and empty, so its cards are what counts. A card
        // squeezed to almost no width does not count as seen.
        for (int i = 0; i < 4 && mt->drawTolvo && shown(*mt->drawTolvo); ++i)
            if (auto* card = mt->drawTolvo->card(i); card && shown(*card) && std::abs(card->scaleX()) > 0.01)
                replayUp = true;
        // The views of the current screen once its fades have ended; a leaving one stands as it was.
        if (cur == "myTolvo" && !(list && tw.isTweening(list))) {
            if (listUp && preloader && shown(*preloader))
                fault("preloader over the list", "My Tolvo, " + std::to_string(rows.size()) + " rows");
            if (replayUp && listUp)
                fault("replay and list up together", std::string("My Tolvo, list ") + (faded(*list) ? "faded out" : "shown"));
            if (listUp && faded(*list))
                for (auto* r : rows)
                    if (auto* view = r->getChildByName("bView")) {
                        const auto p = middle(*view);
                        // Only a tap that lands in the row itself counts. If the replay or another
                        // object lies over the button, the hit belongs to that and the row is
                        // harmless.
                        if (onScreen(stage, p) && within(platform::PointerInput::hitTarget(stage, p), r)) {
                            fault("an invisible list takes taps", "My Tolvo row " + std::to_string(r->id) + " at " + at(p));
                            break;
                        }
                    }
        }
        // Set on arrival, when no riddle has been chosen yet, so a replay seen now is left over
        // from an earlier visit. The steps call rowTapped before they tap bView, since from then
        // on a replay is expected.
        if (cur == "myTolvo" && lastSection_ != "myTolvo") myTolvoFresh_ = true;
        if (cur != "myTolvo") myTolvoFresh_ = false;
        if (myTolvoFresh_ && replayUp) fault("replay view comes back with its section", "My Tolvo");
    }

    // The display root moves only for the keyboard, under the answer field.
    if (settled && m.y() != 0) {
        // The keyboard alone does not excuse a lifted root: the play section must be current too,
        // because its answer field is what the lift is for.
        const bool keyboard = platform::SoftKeyboard::of(stage).area().height > 0;
        if (!keyboard || cur != "playProcess")
            fault("display root left lifted", "y " + std::to_string(std::lround(m.y())) + " over " + named(cur) +
                                                  (keyboard ? " with the keyboard up" : ""));
    }

    // What is saved reads back as the model holds it.
    if (settled && Data::data) {
        auto& d = *Data::data;
        // Reads the file back from disk and compares it key by key. A key that the file lacks is
        // passed over, while a file that does not hold a JSON object is reported once and not
        // compared further.
        auto compare = [&](const char* file, const std::vector<std::pair<const char*, json>>& model) {
            const json saved = readJsonFile(privateFile(file));
            if (!saved.is_object()) {
                fault("saved file unreadable", file);
                return;
            }
            for (auto& [key, value] : model)
                if (saved.contains(key) && saved[key] != value)
                    fault("saved file differs from the model",
                          std::string(file) + " " + key + ": saved " + saved[key].dump() + ", model " + value.dump());
        };
        compare(Data::SETTINGS_FILE, {{"userID", d.userID()},
                                      {"sound", d.sound()},
                                      {"filterArray", d.filterArray()},
                                      {"currBg", d.currBg()},
                                      {"safeMode", d.safeMode()}});
        compare(Data::STATS_FILE, {{"sharedTolvo", d.sharedTolvo()},
                                   {"score", d.score()},
                                   {"hintPoints", d.hintPoints()},
                                   {"sequence", d.sequence()},
                                   {"multiplier", d.multiplier()},
                                   {"solved", d.solved()},
                                   {"attempts", d.attempts()},
                                   {"maxAttempts", d.maxAttempts()},
                                   {"currTolvoAttempts", d.currTolvoAttempts()},
                                   {"atFirstTry", d.atFirstTry()},
                                   {"passed", d.passed()},
                                   {"maxSequence", d.maxSequence()},
                                   {"fastestTolvo", d.fastestTolvo()},
                                   {"trophyList", d.trophyList()}});
        compare(Data::HISTORY_FILE, {{"createdTolvo", d.createdTolvo()},
                                     {"bannedTolvo", d.bannedTolvo()},
                                     {"solvedTolvo", d.solvedTolvo()},
                                     {"passedTolvo", d.passedTolvo()}});
        // The tutorial file is compared whole, unlike the others, so a missing or an extra key is
        // a fault here.
        if (d.tutorialStatus) {
            const json saved = readJsonFile(privateFile(Data::TUTORIAL_FILE));
            if (saved != d.tutorialStatus->properties())
                fault("saved file differs from the model", std::string(Data::TUTORIAL_FILE) + ": saved " +
                                                               saved.dump() + ", model " +
                                                               d.tutorialStatus->properties().dump());
        }
    }

    // Must come last: the bubble and replay rules above need the section of the previous check,
    // and no step may update it before them.
    lastSection_ = cur;
    return out;
}

// --- launching ---

std::string NavigationSoak::Launch::text() const {
    // Writes the launch as the first step of a log, in the order parse reads: for example
    // launch:7:first:tablet:landscape:0:107+207:5. The tutorial file has no place in it, so a
    // launch read back from text has none.
    std::string ids;
    for (int id : mine) ids += (ids.empty() ? "" : "+") + std::to_string(id);
    return "launch:" + std::to_string(seed) + ":" + (firstTime ? "first" : "done") + ":" + preset + ":" +
           (portrait ? "portrait" : "landscape") + ":" + std::to_string(keyboard) + ":" + ids + ":" +
           std::to_string(failPercent);
}

NavigationSoak::Launch NavigationSoak::Launch::parse(const std::string& step) {
    Launch l;
    std::vector<std::string> parts;
    std::stringstream in(step);
    for (std::string p; std::getline(in, p, ':');) parts.push_back(p);
    // Fills up missing fields with empty text so that the fixed indexes below exist. "launch:7"
    // alone gives seed 7, the default preset, landscape, no keyboard, no riddles and no failing
    // calls.
    parts.resize(8);
    l.seed = static_cast<std::uint32_t>(std::strtoul(parts[1].c_str(), nullptr, 10));
    l.firstTime = parts[2] == "first";
    if (!parts[3].empty()) l.preset = parts[3];
    l.portrait = parts[4] == "portrait";
    l.keyboard = std::atoi(parts[5].c_str());
    std::stringstream ids(parts[6]);
    for (std::string id; std::getline(ids, id, '+');)
        if (!id.empty()) l.mine.push_back(std::atoi(id.c_str()));
    l.failPercent = std::atoi(parts[7].c_str());
    return l;
}

// Derives the whole launch from the seed. The order of the draws matters: moving or adding one
// changes the launch that a known seed stands for.
NavigationSoak::Launch NavigationSoak::launchFor(std::uint32_t seed) {
    std::mt19937 rng(seed);
    static const char* presets[] = {"small-phone", "large-phone", "tablet"};
    Launch l;
    l.seed = seed;
    l.preset = presets[rng() % 3];
    l.portrait = rng() % 2 == 0;
    // A tablet never gets the keyboard, and for it the second draw is not made at all.
    l.keyboard = l.preset != "tablet" && rng() % 2 == 0 ? 300 : 0;
    // Seed 7 gives 107, 207 and 307. The offset stays under 50 and the bases are 100 apart, so the
    // three ids never collide.
    if (rng() % 2 == 0) l.mine = {int(100 + seed % 50), int(200 + seed % 50), int(300 + seed % 50)};
    // Now and then the server fails a call, so the error panels and their retries are walked too.
    l.failPercent = 5;
    return l;
}

void NavigationSoak::launch(const Launch& l) {
    // The previous game first, so its host's end resets nothing of the new one.
    if (host) host->stage().removeChildren();
    main.reset();
    Data::data.reset();
    host.reset();
    const auto screen = presetScreen(l.preset, l.portrait);
    // Set before the host starts and the game is entered, as is the tutorial file below, so that
    // both are in place when the game begins.
    tutorialDone = !l.firstTime;
    startHost(*screen.width, *screen.height, screen.dpi);
    if (!l.tutorialFile.empty()) writeFile(privateFile(Data::TUTORIAL_FILE), l.tutorialFile);
    // The game's own random choices must repeat as well, or the same steps would meet other
    // riddles.
    platform::Random::main().seed(l.seed);
    platform::Capabilities::setHasBackKey(true);
    if (l.keyboard > 0) host->emulateSoftKeyboard(l.keyboard);
    trace_ = std::getenv("TOLVO_SOAK_TRACE") != nullptr;
    // Nothing of an earlier walk carries over: a seed walks the same alone or after others.
    checks = SoakChecks{};
    walkedOn_ = "-";
    staying_ = false;
    nextRiddleId_ = 5000;
    failPercent_ = l.failPercent;
    seed_ = l.seed;
    enterGame(0);
    // The old model was dropped above, so the ids can go in only now that the game has a new one.
    for (int id : l.mine) Data::data->addCreatedTolvo(id);
}

// --- what the steps look at ---

game::InteractiveTutorial* NavigationSoak::bubbleUp() const {
    auto* b = main ? bubbleOf(*main) : nullptr;
    // A bubble that is going away counts as not up, so a test need not wait for its last frames.
    return b && !b->disappearing() ? b : nullptr;
}

std::vector<game::OneMyTolvo*> NavigationSoak::myTolvoRows() const {
    return main && main->myTolvo ? rowsOf(*main->myTolvo) : std::vector<game::OneMyTolvo*>{};
}

bool NavigationSoak::seen(const DisplayObject& o) { return shown(o); }

// Asks the real hit test, so a cover lying over the object makes this false even if the object
// itself would take input. A hit on one of its children counts as its own.
bool NavigationSoak::takesTapAtMiddle(const DisplayObject& o) const {
    const auto p = middle(o);
    return onScreen(host->stage(), p) && within(platform::PointerInput::hitTarget(host->stage(), p), &o);
}

// --- the steps ---

bool NavigationSoak::tap(const std::string& name) {
    auto& stage = host->stage();
    // Several objects can share a name, as the rows' view buttons do; the topmost one a player
    // could see and reach is taken. The tap goes to the point, not to the object, so whatever
    // covers that point gets it.
    auto* o = findTopmost(stage, [&](const DisplayObject& d) {
        return d.name() == name && shown(d) && onScreen(stage, middle(d));
    });
    if (!o) return false;
    if (name == "bView") checks.rowTapped();
    const auto p = middle(*o);
    host->tap(p.x, p.y);
    return true;
}

bool NavigationSoak::tap(const DisplayObject& o) {
    const auto p = middle(o);
    // Does not ask whether the object is visible, so a test can tap where a hidden button lies and
    // see that nothing happens.
    if (!o.stage() || !onScreen(host->stage(), p)) return false;
    host->tap(p.x, p.y);
    return true;
}

void NavigationSoak::tapAt(double x, double y) { host->tap(x, y); }

void NavigationSoak::back() { host->back(); }

void NavigationSoak::wait(double ms) {
    // The server answers within a tenth of a second.
    for (double left = std::max(0.0, ms); left > 0; left -= 100) {
        // Answers before each slice: a wait of 250 runs as 100, 100 and 50, with three rounds of
        // answers. A call sent during the last slice waits for the next step, and a wait of zero
        // answers nothing.
        answerCalls();
        host->advance(std::min(100.0, left));
    }
}

void NavigationSoak::resize(const std::string& preset, bool portrait) {
    const auto screen = presetScreen(preset, portrait);
    host->resize(*screen.width, *screen.height);
}

// Draws three lines across the card as a finger would. False means that there is no card to draw
// on or that its middle is out of reach.
bool NavigationSoak::stroke() {
    auto* step2 = main->createProcess ? main->createProcess->step2.get() : nullptr;
    auto* card = step2 ? step2->cardToDraw : nullptr;
    if (!card || !shown(*card) || !onScreen(host->stage(), middle(*card))) return false;
    auto b = card->getBounds(nullptr);
    auto point = [&](double fx, double fy) { return platform::Point{b.x + fx * b.width, b.y + fy * b.height}; };
    // Start and end of each line as fractions of the card, so it works on any screen size: on a
    // card 200 wide that begins at 100, the first goes from 140 to 260.
    const double strokes[][4] = {{0.2, 0.3, 0.8, 0.35}, {0.5, 0.2, 0.45, 0.85}, {0.25, 0.7, 0.75, 0.6}};
    for (const auto& s : strokes) {
        auto a = point(s[0], s[1]), z = point(s[2], s[3]);
        host->down(a.x, a.y);
        // Twelve small moves with a frame between them take about 200 ms, so the game sees a path
        // and not one jump.
        for (int i = 1; i <= 12; ++i) {
            host->move(a.x + (z.x - a.x) * i / 12, a.y + (z.y - a.y) * i / 12);
            host->advance(1000.0 / 60);
        }
        host->up(z.x, z.y);
        host->advance(50);
    }
    return true;
}

// Types into the topmost input field in reach, whatever its name. The tap gives it the focus, then
// the old text is cleared so that the new one does not add to it. Empty text leaves the field
// empty and still counts as done.
bool NavigationSoak::type(const std::string& text) {
    auto& stage = host->stage();
    auto* field = dynamic_cast<platform::TextField*>(findTopmost(stage, [&](const DisplayObject& d) {
        auto* t = dynamic_cast<const platform::TextField*>(&d);
        return t && t->type() == platform::TextFieldType::Input && shown(d) && onScreen(stage, middle(d));
    }));
    if (!field) return false;
    const auto p = middle(*field);
    host->tap(p.x, p.y);
    field->setText("");
    host->type(text);
    return true;
}

bool NavigationSoak::pick(const std::string& combo, int index) {
    auto& stage = host->stage();
    auto* box = dynamic_cast<game::CustomComboBox*>(findTopmost(stage, [&](const DisplayObject& d) {
        return d.name() == combo && dynamic_cast<const game::CustomComboBox*>(&d) && shown(d) &&
               onScreen(stage, middle(d));
    }));
    // An empty list has nothing to choose and must stop here, because the clamp below needs an
    // upper bound that is not under zero.
    if (!box || box->length() == 0) return false;
    // An index past the end takes the last entry: 9 in a list of four picks 3. The change event is
    // sent by hand, so the listeners hear of the choice.
    box->setSelectedIndex(std::clamp(index, 0, box->length() - 1));
    box->dispatchEvent(game::CustomComboBox::CHANGE);
    return true;
}

bool NavigationSoak::solve() {
    auto* box = main->playProcess ? main->playProcess->solveBox.get() : nullptr;
    if (!box || !box->inputBox || !box->bOk || !shown(*box->inputBox) || !Data::data || !Data::data->currTolvo)
        return false;
    const auto field = middle(*box->inputBox), ok = middle(*box->bOk);
    if (!onScreen(host->stage(), field) || !onScreen(host->stage(), ok)) return false;
    host->tap(field.x, field.y);
    // The riddle's own solution, so this is always a right answer. It is put straight into the
    // field without typing.
    box->inputBox->setText(Data::data->currTolvoNode().child("solution").text().as_string());
    host->tap(ok.x, ok.y);
    return true;
}

bool NavigationSoak::headerMenu(const std::string& button) {
    if (!tap("btMas")) return false;
    // Gives the menu time to unfold before its button is looked for. As with any wait, open calls
    // are answered meanwhile.
    wait(150);
    return tap(button);
}

// Splits at the first colon, so resize:tablet:portrait has the verb resize and the argument
// tablet:portrait. False means that the step found nothing to act on, which is no failure; an
// unknown verb fails the test.
bool NavigationSoak::run(const std::string& step) {
    const auto colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    if (verb == "launch") {
        launch(Launch::parse(step));
    } else if (verb == "tap") {
        const auto atSign = arg.find('@');
        // Without a point the button is looked up by name. With one, as in tap:bPlay@640,400, the
        // tap goes to the recorded point, so a replay repeats the walk even if something else lies
        // there; the name then serves the log and the replay rule.
        if (atSign == std::string::npos) return tap(arg);
        if (arg.substr(0, atSign) == "bView") checks.rowTapped();
        const auto comma = arg.find(',', atSign);
        tapAt(std::atof(arg.c_str() + atSign + 1), std::atof(arg.c_str() + comma + 1));
    } else if (verb == "at") {
        tapAt(std::atof(arg.c_str()), std::atof(arg.c_str() + arg.find(',') + 1));
    } else if (verb == "back") {
        back();
    } else if (verb == "wait") {
        wait(std::atof(arg.c_str()));
    } else if (verb == "settle") {
        wait(4000);
    } else if (verb == "resize") {
        const auto c = arg.find(':');
        resize(arg.substr(0, c), c != std::string::npos && arg.substr(c + 1) == "portrait");
    } else if (verb == "stroke") {
        return stroke();
    } else if (verb == "type") {
        return type(arg);
    } else if (verb == "pick") {
        const auto eq = arg.find('=');
        return eq != std::string::npos && pick(arg.substr(0, eq), std::atoi(arg.c_str() + eq + 1));
    } else if (verb == "solve") {
        return solve();
    } else if (verb == "header") {
        return headerMenu(arg);
    } else {
        ADD_FAILURE() << "unknown step " << step;
        return false;
    }
    return true;
}

// --- the server ---

void NavigationSoak::answerCalls() {
    using rm = riddle::RemoteMethods;
    // Taken before the loop, because an answer can make the game send its next call at once. Such
    // calls wait for the next round instead of being answered without end in this one.
    const std::size_t n = conn->calls().size();
    for (std::size_t i = 0; i < n; ++i) {
        if (conn->calls()[i].ended) continue;
        // Copied, since answering may add to the list of calls and move what a reference would
        // point to.
        const std::string method = conn->calls()[i].method;
        const json args = conn->calls()[i].args;
        // The same calls fail on every replay of the same steps.
        if (failPercent_ > 0 && ((i + seed_ * 7919u) * 2654435761u) % 100 < static_cast<std::size_t>(failPercent_)) {
            // Odd calls lose the connection and even ones get a refusal, so a walk meets both ways
            // a call can go wrong.
            if (i % 2)
                conn->fail(i, {{"code", "NetConnection.Call.Failed"}});
            else
                conn->respond(i, {{"errorcode", 1}, {"data", nullptr}});
            continue;
        }
        if (method == rm::INIT) {
            json counts = json::object();
            for (const auto& code : game::Constants::lanArray) counts[code] = 1234;
            conn->respond(i, FakeConnection::ok(counts));
        } else if (method == rm::GET_TOLVOS) {
            const int category = args.size() > 1 && args[1].is_number_integer() ? args[1].get<int>() : 1;
            conn->respond(i, FakeConnection::ok(records(nextRiddleId_, 5, category)));
            // Moves past the five ids just handed out, so no riddle comes twice in a walk: the
            // first batch starts at 5000, the next at 5005. Published riddles draw from the same
            // counter.
            nextRiddleId_ += 5;
        } else if (method == rm::GET_MY_TOLVOS) {
            const int id = args.size() > 0 && args[0].is_array() && !args[0].empty() && args[0][0].is_number_integer()
                               ? args[0][0].get<int>()
                               : 1;
            json r = record(id, 1, "accepted", "0A1,1:20,20:40,10B255A-30,0:30,0", "riddle " + std::to_string(id));
            r["served"] = 12;
            r["solved"] = 3;
            conn->respond(i, FakeConnection::ok(json::array({r})));
        } else if (method == rm::PUT_TOLVO) {
            const int id = nextRiddleId_++;
            conn->respond(i, FakeConnection::ok({{"id", id}, {"share", "S" + std::to_string(id)}}));
        } else {
            // All other methods just succeed; the walk needs no data from them.
            conn->respond(i, FakeConnection::ok(true));
        }
    }
}

// --- walks ---

std::vector<NavigationSoak::Target> NavigationSoak::tappable() {
    std::vector<Target> out;
    auto& stage = host->stage();
    forEachShown(stage, [&](DisplayObject& d) {
        // Wants a click listener on the object itself and a hit test that really ends in it, so
        // buttons under a cover are left out. The order, topmost first, is part of what a seed
        // stands for. The pointers hold until the next step changes the display.
        if (!d.hasEventListener(platform::PointerEvent::CLICK) || !shown(d)) return;
        const auto p = middle(d);
        if (!onScreen(stage, p) || !within(platform::PointerInput::hitTarget(stage, p), &d)) return;
        out.push_back({&d, p.x, p.y});
    });
    return out;
}

// Chooses the next step from what is on the screen now. All chance comes from the generator passed
// in, so adding, removing or reordering a draw changes the walks of all seeds.
std::string NavigationSoak::nextStep(std::mt19937& rng) {
    auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto waitStep = [&] {
        const int kind = roll(20);
        int ms = 0;
        // Eleven waits in twenty fall within 40 ms of a time the shell uses, such as 360 to 440,
        // where a step is most likely to cut into a slide. Seven are spread evenly up to 1500 and
        // two do not wait at all.
        if (kind < 11) {
            // Around the shell's own times: a step's delay, the slide-out, the slide-in's wait, a create slide.
            static const int times[] = {100, 400, 600, 750};
            ms = std::max(0, times[roll(4)] + roll(81) - 40);
        } else if (kind < 18) {
            ms = roll(1501);
        }
        return "wait:" + std::to_string(ms);
    };
    // The buttons that move a player on weigh more than the rest.
    auto tapOne = [&](const std::vector<Target>& targets) -> std::string {
        static const std::set<std::string> onward = {"bPlay", "bCreate", "bMyTolvos", "bDone", "bOk",   "bNew",
                                                     "bRetry", "bCard", "bClose"};
        // The way through create, play and My Tolvo most of all.
        static const std::set<std::string> further = {"bDraw", "bAdd", "bFinish", "bAccept", "bView", "bShare", "bNext"};
        // Empty text means that there is nothing to tap, and the callers then try something else.
        // A distribution over no weights would have nothing to choose.
        if (targets.empty()) return "";
        std::vector<int> weights;
        // The weights are relative: one bDraw at 120 beside three plain buttons at 10 is taken in
        // four cases of five. Swatches and the language button weigh little, as there are many of
        // the former and the latter leads away from the walk.
        for (auto& t : targets)
            weights.push_back(further.count(t.object->name())                ? 120
                              : onward.count(t.object->name())               ? 40
                              : t.object->name() == "btLanguage"              ? 1
                              : t.object->name().rfind("swatch", 0) == 0 ? 2
                                                                              : 10);
        std::discrete_distribution<int> pickOne(weights.begin(), weights.end());
        const auto& t = targets[static_cast<std::size_t>(pickOne(rng))];
        return "tap:" + (t.object->name().empty() ? std::string("?") : t.object->name()) + "@" + at({t.x, t.y});
    };
    const std::string cur = main->currSection;
    const auto targets = tappable();
    // What the player of this screen would do next: its own buttons, and the create and play steps.
    auto playAlong = [&]() -> std::string {
        if (auto* b = bubbleOf(*main); b && !b->disappearing() && b->background && roll(2))
            for (auto& t : targets)
                if (t.object == b->background.get()) return tapOne({t});
        // An unfolded header menu covers the screen: fold it first.
        for (auto& t : targets)
            if (t.object->name() == "tapa" && within(t.object, main->header.get())) return tapOne({t});
        std::vector<Target> own;
        const auto sec = main->sectionNamed(cur);
        const auto popups = popupsOf(*main);
        auto popupOfThis = [&](const DisplayObject* o) {
            return std::any_of(popups.begin(), popups.end(),
                               [&](const Popup& p) { return p.owner == cur && within(o, p.object); });
        };
        // Pop-ups and the create bar hang outside the section, so being within it is not enough.
        // With no current section the language screen is what the player sees.
        for (auto& t : targets)
            if ((sec && within(t.object, sec.get())) || (cur.empty() && within(t.object, main->selectLanguage.get())) ||
                popupOfThis(t.object) || within(t.object, main->headerCreate.get()))
                own.push_back(t);
        if (cur == "createProcess") {
            static const char* words[] = {"volcano", "cat", "riddle", "Ünïcødé-ñ"};
            switch (main->createProcess->currentStep()) {
            case game::CreateProcess::Step::One: {
                // Mostly what the first step still lacks, in the order a player gives it.
                auto& s1 = *main->createProcess->step1;
                const bool typed = s1.inputBox && !game::CreateStep1::answerMissing(s1.inputBox->text(), "");
                const bool subShown = s1.subcategoryCombo && shown(*s1.subcategoryCombo);
                // Four times in five this gives what is missing, in the order answer, category,
                // subcategory, and then goes on to tap a button. Once in five it takes any of the
                // four. A missing subcategory box counts as not shown, so its index is not asked
                // for.
                switch (roll(5) ? (!typed ? 2 : !subShown ? 0 : s1.subcategoryCombo->selectedIndex() < 0 ? 1 : 3) : roll(4)) {
                case 0: return "pick:categoryCombo=" + std::to_string(roll(4));
                case 1: return "pick:subcategoryCombo=" + std::to_string(roll(4));
                case 2: return std::string("type:") + words[roll(4)];
                default: break;
                }
                break;
            }
            case game::CreateProcess::Step::Two:
                if (roll(2) && main->createProcess->step2->cardToDraw && shown(*main->createProcess->step2->cardToDraw))
                    return "stroke";
                break;
            default: break;
            }
        }
        if (cur == "playProcess" && roll(2)) return "solve";
        return tapOne(own);
    };

    // Most visits stay a while and play the screen through; the rest wander off soon.
    if (cur != walkedOn_) {
        walkedOn_ = cur;
        // Settled once per visit: seven visits in ten stay. Coming back to the same section later
        // draws again.
        staying_ = roll(10) < 7;
        stepsHere_ = 0;
    }
    // A screen that offers nothing more (a riddle that never comes) is left after a while.
    if (++stepsHere_ > 30) staying_ = false;
    // Shares (out of 100, added up) of a wait, a settle, playing the screen, any tap and the back key;
    // a visit that wanders goes on to the header, resizes, typing and stray taps.
    struct Mix {
        int wait, settle, play, tap, back;
    };
    // The numbers are running sums, so a staying visit plays the screen in 60 rolls of 100, from
    // 24 to 83. A choice that finds nothing to do falls through to the next one below.
    const Mix mix = staying_ ? Mix{22, 24, 84, 90, 92} : Mix{30, 33, 58, 76, 83};
    const int r = roll(100);
    if (r < mix.wait) return waitStep();
    if (r < mix.settle) return "settle";
    if (r < mix.play)
        if (auto s = playAlong(); !s.empty()) return s;
    if (r < mix.tap)
        if (auto s = tapOne(targets); !s.empty()) return s;
    // The back key on the main menu or the language screen would close the game.
    if (r < mix.back && !cur.empty() && cur != "mainMenu") return "back";
    if (staying_) return waitStep();
    if (r < 89) {
        static const char* buttons[] = {"btMainMenu", "btStats", "btTrophies", "btUserOptions", "btInfo"};
        // The language button is rare here as well, one header step in thirty.
        return std::string("header:") + (roll(30) == 0 ? "btLanguage" : buttons[roll(5)]);
    }
    if (r < 92) {
        static const char* presets[] = {"small-phone", "large-phone", "tablet"};
        return std::string("resize:") + presets[roll(3)] + (roll(2) ? ":portrait" : ":landscape");
    }
    if (r < 95 && (cur == "createProcess" || cur == "playProcess")) {
        // No blanks inside: a step is one word of a log.
        static const char* words[] = {"volcano", "cat", "", "averylonganswerthatgoesonandonandon"};
        return std::string("type:") + words[roll(4)];
    }
    if (r < 98) {
        auto& stage = host->stage();
        return "at:" + at({double(roll(stage.stageWidth())), double(roll(stage.stageHeight()))});
    }
    return waitStep();
}

// Runs one step, then the rules, and notes each fault with the step's index in the log. Whether
// the step found its target does not matter, as the rules must hold either way. False tells the
// caller to end the walk.
bool NavigationSoak::stepAndCheck(Walk& w, const std::string& step, bool keepGoing) {
    w.steps.push_back(step);
    run(step);
    // Counts how often each screen was reached, with the create steps and the bubble told apart,
    // so a test can see whether the walks got everywhere.
    std::string screen = named(main->currSection);
    if (screen == "createProcess" && main->createProcess)
        screen += " step " + std::to_string(static_cast<int>(main->createProcess->currentStep()));
    if (auto* b = bubbleOf(*main); b && !b->disappearing()) screen += " +bubble";
    ++w.visits[screen];
    if (trace_) {
        std::string names;
        for (auto& t : tappable()) names += " " + t.object->name();
        std::cout << w.steps.size() - 1 << " " << step << " -> " << screen << " |" << names << std::endl;
    }
    // The strict rules run after the word settle alone. A wait of the same length does not turn
    // them on.
    auto faults = checks.check(*main, *host, step == "settle");
    for (auto& f : faults) w.findings.push_back({w.steps.size() - 1, f});
    return keepGoing || faults.empty();
}

NavigationSoak::Walk NavigationSoak::randomWalk(std::uint32_t seed, bool firstTime, int length, bool keepGoing) {
    Walk w;
    // A generator of its own for the steps, apart from the one that chose the launch, so a further
    // draw in launchFor leaves the random numbers here as they were.
    std::mt19937 rng(seed * 7919u + 17u);
    auto l = launchFor(seed);
    l.firstTime = firstTime;
    if (!stepAndCheck(w, l.text(), keepGoing)) return w;
    for (int i = 0; i < length; ++i) {
        // The last step lets everything come to rest, so a walk that gets to its end is tested by
        // the strict rules at least once.
        const std::string step = i + 1 == length ? std::string("settle") : nextStep(rng);
        if (!stepAndCheck(w, step, keepGoing)) break;
    }
    return w;
}

// The steps should begin with a launch, as a written log does, because the others need a running
// game.
NavigationSoak::Walk NavigationSoak::replay(const std::vector<std::string>& steps, bool keepGoing) {
    Walk w;
    for (auto& s : steps)
        if (!stepAndCheck(w, s, keepGoing)) break;
    return w;
}

void NavigationSoak::report(const Walk& w, const std::string& label) {
    if (w.findings.empty()) return;
    std::filesystem::path dir = std::filesystem::path(TOLVO_BINARY_DIR) / "soak";
    std::error_code ec;
    // An error here is held in ec instead of thrown, so a directory that cannot be made still
    // leaves the message below to report the faults.
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / (label + ".steps");
    std::ofstream out(file);
    for (auto& s : w.steps) out << s << "\n";
    std::ostringstream msg;
    msg << label << ": " << w.findings.size() << " broken rule(s), first at step " << w.findings.front().step << " of "
        << w.steps.size() << "\n";
    // A broken rule often stays broken for many steps, so each kind is shown once, where it first
    // appeared.
    std::set<std::string> kinds;
    for (auto& f : w.findings)
        if (kinds.insert(f.fault.kind).second)
            msg << "  step " << f.step << " [" << w.steps[f.step] << "]: " << f.fault.kind << " - " << f.fault.detail
                << "\n";
    // The message shows the way to the first fault, at most thirty steps before it: a fault at
    // step 45 prints 15 to 45, one at step 10 prints 0 to 10. The test before subtracting matters,
    // since the index is unsigned and would wrap round.
    const std::size_t last = w.findings.front().step;
    msg << "  steps " << (last > 30 ? last - 30 : 0) << ".." << last << ":";
    for (std::size_t i = last > 30 ? last - 30 : 0; i <= last && i < w.steps.size(); ++i) msg << " " << w.steps[i];
    msg << "\n  every step: " << file.string() << "\n  replay: TOLVO_SOAK_STEPS=" << file.string()
        << " game_tests --gtest_filter='NavigationSoakTest.Replay'\n";
    // The walk can also be made again from its seed, which is read back out of the launch step.
    // For a replay this is left out, as its steps came from a file.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        test && !w.steps.empty() && std::string(test->name()) != "Replay")
        msg << "  or the walk again: TOLVO_SOAK_SEED=" << Launch::parse(w.steps.front()).seed
            << " game_tests --gtest_filter='" << test->test_suite_name() << "." << test->name() << "'\n";
    ADD_FAILURE() << msg.str();
}

}  // namespace testing_support
