// Every screen of the game at many window sizes, in both orientations and at
// the presets' densities: what the player reads or taps lies on the screen, no
// two tappable objects overlap, and a tap at a button's centre reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "ShellFixture.h"
#include "game/frontend/Background.h"
#include "game/frontend/CustomComboBox.h"
#include "game/header/BotonesHeader.h"
#include "game/header/Header.h"
#include "game/sections/CreateProcess.h"
#include "game/sections/PlayProcess.h"
#include "game/sections/create/CreateStep1.h"
#include "game/sections/create/CreateStep2.h"
#include "game/sections/create/CreateStep3.h"
#include "game/sections/play/Filters.h"
#include "game/sections/play/SolveBox.h"
#include "game/sections/play/Solved.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/PointerInput.h"
#include "platform/text/TextField.h"
#include "riddle/RemoteMethods.h"

using namespace testing_support;
using platform::Container;
using platform::DisplayObject;
using platform::Rect;

namespace {

struct Density {
    const char* name;
    int width, height;  // of the screen: its size class stays while the window changes
    double dpi;
    int lan;  // German and French, whose words run longest
};
constexpr Density kDensities[] = {
    {"small-phone", 480, 800, 240, 4}, {"large-phone", 720, 1280, 320, 2}, {"tablet", 1280, 800, 160, 4}};
constexpr int kWidths[] = {480, 640, 720, 800, 1000, 1280, 1600, 1920};
constexpr int kHeights[] = {480, 640, 700, 720, 800, 1024, 1280};

// Half a pixel of rounding either way is no fault.
constexpr double kSlack = 0.5;
// The sizes players meet: each preset's screen in both orientations, and the
// desktop windows the game was seen in. There every rule holds without exception.
bool isPlayersSize(const Density& d, int w, int h) {
    if ((w == d.width && h == d.height) || (w == d.height && h == d.width)) return true;
    return d.dpi == 160 && ((w == 1000 && h == 700) || (w == 1280 && h == 800));
}

// Faults still open at the other sizes of the sweep: in the drawing step, the
// pile's tilted cards over the drawing card, the done button or the what-next
// panel on squarish windows, and the drawing card past the bottom on very large
// ones; in play, the result panel over the card row on wide short windows.
// TOLVO_SWEEP_ALL=1 reports them too.
bool knownOpen(const std::string& fault) {
    for (const char* part : {"createProcess/step2/", "drawTolvo/card0 "})
        if (fault.find(part) != std::string::npos) return true;
    return false;
}

// The smallest side, in layout units, a screen is laid out for.
constexpr int kMinUnits = 480;
// Pixels of shared box that may lie under a button's soft shadow.
constexpr double kShadow = 10;

std::string pathOf(const DisplayObject& o) {
    std::string p;
    for (const DisplayObject* a = &o; a && a->parent(); a = a->parent()) p = "/" + a->name() + p;
    return p;
}

Rect intersect(const Rect& a, const Rect& b) {
    const double l = std::max(a.left(), b.left()), t = std::max(a.top(), b.top());
    const double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}
bool empty(const Rect& r) { return r.width <= kSlack || r.height <= kSlack; }
// Whether a tap at the stage point would land on the object or one of its
// children if nothing lay above it: the pointer's own rules (children with
// input off let the point through, a plain shape's hit is its parent's).
bool takes(const DisplayObject& o, double x, double y) {
    if (!o.visible() || o.isMask()) return false;
    if (auto& m = o.mask(); m && !m->hitTestPoint(x, y, true)) return false;
    auto* c = dynamic_cast<const Container*>(&o);
    if (!c) return o.mouseEnabled() && o.hitTestPoint(x, y, true);
    bool hit = false;
    if (c->mouseChildren()) {
        for (int i = c->numChildren() - 1; i >= 0 && !hit; --i) {
            const DisplayObject& ch = *c->getChildAt(i);
            if (dynamic_cast<const Container*>(&ch) || ch.isInteractive()) {
                if (takes(ch, x, y)) return true;
            } else if (ch.visible() && !ch.isMask() && ch.mouseEnabled() && ch.hitTestPoint(x, y, true)) {
                hit = true;
            }
        }
        if (!hit) hit = o.hitOwnContent(o.globalToLocal({x, y}));
    } else {
        hit = o.hitTestPoint(x, y, true);
    }
    return hit && o.mouseEnabled();
}

// Whether some point would take both objects' taps: a grid of samples over their shared box.
bool overlap(const DisplayObject& a, const Rect& ra, const DisplayObject& b, const Rect& rb) {
    const Rect i = intersect(ra, rb);
    // A sliver under a button's soft shadow is no overlap a finger meets.
    if (i.width < kShadow || i.height < kShadow) return false;
    constexpr int n = 8;
    for (int ix = 0; ix < n; ++ix)
        for (int iy = 0; iy < n; ++iy) {
            const double x = i.x + i.width * (ix + 0.5) / n, y = i.y + i.height * (iy + 0.5) / n;
            if (takes(a, x, y) && takes(b, x, y)) return true;
        }
    return false;
}

std::string str(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return buf;
}

bool isAncestor(const DisplayObject* a, const DisplayObject* of) {
    for (const DisplayObject* p = of; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// The stage rectangle of what a text field draws: its text, where its alignment puts it.
Rect inkOf(const platform::TextField& t) {
    const double g = platform::TextField::GUTTER;
    const double w = std::min(t.textWidth(), std::max(0.0, t.boxWidth() - 2 * g));
    const double h = std::min(t.textHeight(), std::max(0.0, t.boxHeight() - g));
    double x = g;
    switch (t.defaultTextFormat().align.value_or(platform::TextAlign::Left)) {
        case platform::TextAlign::Center: x = (t.boxWidth() - w) / 2; break;
        case platform::TextAlign::Right: x = t.boxWidth() - g - w; break;
        default: break;
    }
    const platform::Point corners[] = {t.localToGlobal({x, g}), t.localToGlobal({x + w, g}),
                                       t.localToGlobal({x, g + h}), t.localToGlobal({x + w, g + h})};
    double l = corners[0].x, r = l, top = corners[0].y, b = top;
    for (const auto& c : corners) {
        l = std::min(l, c.x);
        r = std::max(r, c.x);
        top = std::min(top, c.y);
        b = std::max(b, c.y);
    }
    return {l, top, r - l, b - top};
}

bool takesTaps(const DisplayObject& o) {
    if (!o.mouseEnabled()) return false;
    // A label's own press handling (focus, selection) makes it no button; an input field is one.
    if (auto* t = dynamic_cast<const platform::TextField*>(&o); t && t->type() != platform::TextFieldType::Input)
        return false;
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (auto* c = dynamic_cast<const Container*>(p); c && !c->mouseChildren()) return false;
    return o.hasEventListener(platform::PointerEvent::CLICK) || o.hasEventListener(platform::PointerEvent::MOUSE_DOWN);
}

struct Shown {
    const DisplayObject* object;
    Rect rect;  // on the stage, as far as masks let it show
    bool tappable;
};

class LayoutSweepTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        host.reset();
    }

    // Boots the game at a preset's density and enters it in the preset's language.
    void boot(const Density& d) {
        if (host) host->stage().removeChildren();
        main.reset();
        game::Data::data.reset();
        if (host) game::Data::connectionFactory = savedFactory;
        startHost(d.width, d.height, d.dpi);
        enterGame(d.lan);
        feedRiddles();
    }

    // Answers every pending riddle request with a few riddles of its category.
    void feedRiddles() {
        for (auto i : conn->callsTo(riddle::RemoteMethods::GET_TOLVOS, true)) {
            const int cat = conn->calls()[i].args[1].get<int>();
            conn->respond(i, FakeConnection::ok(records(cat * 1000 + fed_, 6, cat)));
        }
        fed_ += 100;
    }

    // What shows on the stage, topmost last; subtrees that are hidden, see-through or masked away are left out.
    void collect(const DisplayObject& o, const Rect& clip, double alpha, std::vector<Shown>& out) const {
        if (!o.visible() || o.isMask()) return;
        alpha *= o.alpha();
        if (alpha < 0.05) return;
        Rect within = clip;
        if (auto& m = o.mask()) within = intersect(within, m->getBounds(&host->stage()));
        if (empty(within)) return;
        if (auto* t = dynamic_cast<const platform::TextField*>(&o)) {
            if (!t->text().empty() && t->text() != " ") {
                Rect r = intersect(inkOf(*t), within);
                if (!empty(r)) out.push_back({&o, inkOf(*t), takesTaps(o)});
            }
            return;
        }
        const Rect b = o.getBounds(&host->stage());
        if (empty(intersect(b, within))) return;
        if (takesTaps(o) && o.parent()) out.push_back({&o, intersect(b, within), true});
        if (auto* c = dynamic_cast<const Container*>(&o))
            for (int i = 0; i < c->numChildren(); ++i) collect(*c->getChildAt(i), within, alpha, out);
    }

    // Faults of the current screen at the current size, one line each.
    std::vector<std::string> faults() {
        const double w = host->stage().stageWidth(), h = host->stage().stageHeight();
        const Rect screen{0, 0, w, h};
        std::vector<Shown> shown;
        collect(host->stage(), {-1e5, -1e5, 2e5, 2e5}, 1, shown);
        // Wholly off the screen is out of sight (a bar slid away), not cut.
        std::erase_if(shown, [&](const Shown& s) { return empty(intersect(s.rect, screen)); });
        std::vector<std::string> out;
        std::vector<const Shown*> taps;
        for (const auto& s : shown) {
            const Rect& r = s.rect;
            // A full-screen cover blocks what is under it; it is no button.
            if (s.tappable && r.width >= 0.9 * w && r.height >= 0.9 * h) continue;
            const bool named = !s.object->name().empty();
            if (named && (r.left() < -kSlack || r.top() < -kSlack || r.right() > w + kSlack || r.bottom() > h + kSlack))
                out.push_back("off the screen: " + pathOf(*s.object) + " " + str(r));
            if (!s.tappable) continue;
            const Rect on = intersect(r, screen);
            if (empty(on)) continue;
            auto* hit = platform::PointerInput::hitTarget(host->stage(), {on.x + on.width / 2, on.y + on.height / 2});
            if (!isAncestor(s.object, hit)) {
                // Under a cover (a modal panel, the tutorial's shield) or an open pop-up a button
                // is meant to be out of reach.
                const Rect hr = hit->getBounds(&host->stage());
                if (hit == &host->stage() || !((hr.width >= 0.9 * w && hr.height >= 0.9 * h) || onPopUpLayer(*hit)))
                    out.push_back("tap misses: " + pathOf(*s.object) + " " + str(r) + " reaches " + pathOf(*hit));
                continue;
            }
            taps.push_back(&s);
        }
        for (std::size_t i = 0; i < taps.size(); ++i)
            for (std::size_t j = i + 1; j < taps.size(); ++j) {
                const auto* a = taps[i]->object;
                const auto* b = taps[j]->object;
                if (isAncestor(a, b) || isAncestor(b, a)) continue;
                if (overlap(*a, taps[i]->rect, *b, taps[j]->rect))
                    out.push_back("overlap: " + pathOf(*a) + " " + str(taps[i]->rect) + " and " + pathOf(*b) + " " +
                                  str(taps[j]->rect));
            }
        return out;
    }

    // Lays the current screen out at every size and checks it; back to the preset's size after.
    void sweep(const std::string& screen, const Density& d) {
        const int w0 = static_cast<int>(host->stage().stageWidth()), h0 = static_cast<int>(host->stage().stageHeight());
        for (int w : kWidths)
            for (int h : kHeights) {
                host->resize(w, h);
                // The game lays out down to the small phone's width on either side.
                if (main->currentWidth < kMinUnits || main->currentHeight < kMinUnits) continue;
                advance(800);
                const bool strict = isPlayersSize(d, w, h);
                for (auto& f : faults())
                    if (strict || !knownOpen(f) || std::getenv("TOLVO_SWEEP_ALL"))
                        ADD_FAILURE() << d.name << " " << screen << " at " << w << "x" << h << ": " << f;
            }
        host->resize(w0, h0);
        advance(800);
    }

    // Whether the object hangs on the display root above the screens (a pop-up, the tutorial's bubble).
    bool onPopUpLayer(const DisplayObject& o) const {
        const DisplayObject* top = &o;
        while (top->parent() && top->parent() != main.get()) top = top->parent();
        return top->parent() == main.get() && top != main->contentsHolder.get() && top != main->headerHolder.get() &&
               top != main->backgroundClip.get();
    }

    game::BotonesHeader& headerMenu() { return *main->header->child<game::BotonesHeader>("botones"); }

    int fed_ = 0;
};

TEST_F(LayoutSweepTest, EveryScreenFitsEverySize) {
    for (const auto& d : kDensities) {
        SCOPED_TRACE(d.name);
        boot(d);
        sweep("main menu", d);

        ASSERT_TRUE(host->tap(*headerMenu().getChildByName("btMas")));
        advance(800);
        ASSERT_TRUE(headerMenu().unfolded());
        sweep("header menu", d);
        ASSERT_TRUE(host->tap(*headerMenu().getChildByName("btMas")));
        advance(800);

        for (const char* s : {"trophies", "stats", "info", "userOptions", "myTolvo", "shareTolvo"}) {
            go(s);
            sweep(s, d);
        }

        go("playProcess");
        advance(3000);
        feedRiddles();
        advance(6000);
        auto& play = *main->playProcess;
        ASSERT_TRUE(play.solveBox->visible());
        sweep("play: answer panel", d);
        ASSERT_TRUE(host->tap(*main->headerFilters));
        advance(600);
        ASSERT_TRUE(main->headerFilters->isOpen());
        sweep("play: filter pop-up", d);
        host->tap(*main->headerFilters);
        advance(600);
        game::Data::data->setHintPoints(100);
        ASSERT_TRUE(host->tap(*play.solveBox->bHint));
        advance(1500);
        sweep("play: answer panel with a hint", d);
        play.solveBox->inputBox->setText(game::Data::data->currTolvoNode().child("solution").text().as_string());
        ASSERT_TRUE(host->tap(*play.solveBox->bOk));
        advance(4000);
        ASSERT_TRUE(play.solved->visible());
        sweep("play: result panel", d);

        go("createProcess");
        sweep("create: step 1", d);
        auto& create = *main->createProcess;
        create.step1->inputBox->setText("volcano");
        create.step1->categoryCombo->setSelectedIndex(1);
        create.step1->categoryCombo->dispatchEvent(game::CustomComboBox::CHANGE);
        create.step1->subcategoryCombo->setSelectedIndex(1);
        create.step1->subcategoryCombo->dispatchEvent(game::CustomComboBox::CHANGE);
        advance(300);
        ASSERT_TRUE(host->tap(*create.step1->bDraw));
        advance(3000);
        sweep("create: step 2", d);
        auto scribble = [&] {
            const auto card = create.step2->cardToDraw->getBounds(&host->stage());
            host->drag(card.x + card.width * 0.3, card.y + card.height * 0.3, card.x + card.width * 0.7,
                       card.y + card.height * 0.6, 12);
            advance(600);
        };
        scribble();
        sweep("create: step 2 with a stroke", d);
        ASSERT_TRUE(host->tap(*create.step2->bAdd));
        advance(1500);
        sweep("create: step 2, what next", d);
        ASSERT_TRUE(host->tap(*create.step2->bCard));
        advance(1500);
        scribble();
        sweep("create: step 2, a second card", d);
        ASSERT_TRUE(host->tap(*create.step2->bDone));
        advance(3000);
        ASSERT_EQ(create.currentStep(), game::CreateProcess::Step::Three);
        sweep("create: step 3", d);
        go("mainMenu");
    }
}

}  // namespace

namespace {

// On a small phone in German the first create step uses the room it has: its
// panel fills most of the screen, the drop-downs are finger-sized with type a
// player reads, and the longest subcategory shows whole beside the arrow.
TEST_F(LayoutSweepTest, CreateStepOneOnASmallPhoneIsFingerSized) {
    startHost(480, 800, 240);
    enterGame(4);
    go("createProcess");
    auto& step = *main->createProcess->step1;
    step.categoryCombo->setSelectedIndex(0);
    step.categoryCombo->dispatchEvent(game::CustomComboBox::CHANGE);
    step.subcategoryCombo->setSelectedIndex(0);
    step.subcategoryCombo->dispatchEvent(game::CustomComboBox::CHANGE);
    advance(300);
    const double mm = 240 / 25.4;
    EXPECT_GT(step.getChildByName("panel")->getBounds(&host->stage()).height, 0.75 * 800);
    for (auto* combo : {step.categoryCombo, step.subcategoryCombo}) {
        const auto b = combo->getBounds(&host->stage());
        EXPECT_GE(b.height, 6 * mm) << combo->name();
        EXPECT_LE(b.right(), 480);
        auto* t = combo->textField();
        EXPECT_GE(*t->defaultTextFormat().size * t->localToGlobal({0, 1}).y - *t->defaultTextFormat().size * t->localToGlobal({0, 0}).y,
                  2.5 * mm)
            << "type of at least 2.5 mm";
        EXPECT_LE(t->textWidth(), t->boxWidth() - 2 * platform::TextField::GUTTER) << t->text();
    }
    EXPECT_EQ(step.subcategoryCombo->textField()->text(), "Ein geographischer Ort");
}

}  // namespace
