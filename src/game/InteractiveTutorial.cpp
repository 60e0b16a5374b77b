/*
 * Runs one step of a tutorial at a time in a speech bubble that flies into place, points its arrow
 * at a target if there is one, and steps through a list of pages. A call to explain stores the
 * step and schedules delayedInit, which places the bubble and shows the first page through cOk.
 * Later calls of cOk come from clicks on the bubble's background or from the target's own event,
 * and the one after the last page runs the callback. The bubble goes by disappear, which shrinks
 * it and then takes it off its parent; a step started meanwhile cancels that.
 */
#include "game/InteractiveTutorial.h"

#include <algorithm>

#include <cmath>

#include "game/art/TutorialArt.h"
#include "platform/core/Random.h"
#include "platform/core/Utf8.h"
#include "platform/display/Container.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tweener.h"

namespace game {

using platform::Callback;
using platform::DisplayObject;
using platform::Ease;
using platform::Event;
using platform::Point;
using platform::PointerEvent;
using platform::Prop;
using platform::Tweener;

namespace {

constexpr double START_DELAY = 0.1;
constexpr double PLACE_DELAY = 0.2;
constexpr double MOVE_TIME = 1;
constexpr double TURN_TIME = 0.5;
constexpr double SHRINK_TIME = 0.1;


// The only markup a page may hold; anything else shows as typed.
constexpr std::string_view BREAK = "<br>";
// Matching is exact and case-sensitive. No tag here is a prefix of another, so their order does
// not affect what tagAt finds.
constexpr std::string_view TAGS[] = {"<br>", "<br/>", "<b>", "</b>"};

// Returns the length of the tag starting at i, or 0 when there is none, so callers can both test
// for a tag and skip it. i must not exceed the text's size, or substr throws.
std::size_t tagAt(std::string_view s, std::size_t i) {
    for (auto t : TAGS)
        if (s.substr(i, t.size()) == t) return t.size();
    return 0;
}

// Puts a page's markup into a field: breaks become new lines, <b> ranges bold.
void showMarkup(platform::TextField& field, std::string_view text) {
    std::string plain;
    // Half-open ranges of characters, not bytes. A page with one plain letter followed by two bold
    // ones gives the range 1 to 3.
    std::vector<std::pair<int, int>> bold;
    int chars = 0, boldFrom = -1;
    for (std::size_t i = 0; i < text.size();) {
        if (auto n = tagAt(text, i)) {
            auto tag = text.substr(i, n);
            // An opening tag inside an open range, or a closing tag without one, matches no branch
            // and is dropped without showing.
            if (tag == "<b>" && boldFrom < 0) boldFrom = chars;
            else if (tag == "</b>" && boldFrom >= 0) {
                bold.emplace_back(boldFrom, chars);
                boldFrom = -1;
            } else if (tag[1] == 'b' && tag[2] == 'r') {
                plain += '\n';
                ++chars;
            }
            i += n;
            continue;
        }
        plain += text[i];
        // Count code points, as the field does: continuation bytes add nothing.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
        ++i;
    }
    // A range left open runs to the end of the page.
    if (boldFrom >= 0) bold.emplace_back(boldFrom, chars);
    field.setText(plain);
    platform::TextFormat regular;
    regular.bold = false;
    // The regular format covers the whole text first; set after the bold ranges, it would wipe
    // them out.
    field.setTextFormat(regular, 0, field.length());
    platform::TextFormat strong;
    strong.bold = true;
    for (auto [from, to] : bold)
        if (to > from) field.setTextFormat(strong, from, to);
}

// Drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2.
int truncated(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// The parts are found by name in what buildBubble made. A missing part leaves a null pointer,
// which is why the other methods test each one before using it.
InteractiveTutorial::InteractiveTutorial() {
    art::tutorial::buildBubble(*this);
    background = std::dynamic_pointer_cast<platform::Sprite>(childByName("background"));
    holder = std::dynamic_pointer_cast<platform::Sprite>(childByName("holder"));
    message = holder ? holder->child<platform::TextField>("message") : nullptr;
    arrow = std::dynamic_pointer_cast<platform::Sprite>(childByName("arrow"));
    cover = std::dynamic_pointer_cast<platform::Sprite>(childByName("cover"));
    if (background) background->addEventListener(PointerEvent::CLICK, this, &InteractiveTutorial::cOk);
    addEventListener(Event::ADDED_TO_STAGE, this, &InteractiveTutorial::init);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &InteractiveTutorial::onRemoved);
}

// The target may outlive the bubble, so the listener is taken off here; the weak reference covers
// a target that went first.
InteractiveTutorial::~InteractiveTutorial() {
    if (auto pin = listenedTarget_.pin())
        if (auto* d = dynamic_cast<platform::EventDispatcher*>(pin.get()))
            d->removeEventListener(listenedEvent_, this, &InteractiveTutorial::cOk);
}

DisplayObject* InteractiveTutorial::target() const { return dynamic_cast<DisplayObject*>(target_.get()); }

// Tells the two kinds of step apart: true when the target's event turns the pages, false when
// clicks on the bubble do. It turns false by itself once the target is gone.
bool InteractiveTutorial::eventMode() const { return target() && !event.empty(); }

// The cover counts as up only while it hangs on something other than the bubble, where it starts
// out as a child.
bool InteractiveTutorial::coverUp() const { return cover && cover->parent() && cover->parent() != this; }

// The angle from p1 to p2: from (0, 0) to (0, 10) it is pi/2, which place turns into an arrow
// rotation of 90 degrees.
double InteractiveTutorial::getAngleRadians(Point p1, Point p2) { return std::atan2(p2.y - p1.y, p2.x - p1.x); }

// --- steps ---

void InteractiveTutorial::explain(std::vector<std::string> pages, Callback done, DisplayObject* tgt,
                                  const std::string& eventName, std::int32_t offsetX, std::int32_t offsetY,
                                  double fixedAngle) {
    // A bubble still shrinking from the last step must be rescued first, or the end of the shrink
    // would remove it with the new step on it.
    stay();
    // The previous step's listener goes whatever this step is.
    listenToTarget(false);
    messages = std::move(pages);
    callback = std::move(done);
    offx = offsetX;
    offy = offsetY;
    angle = fixedAngle;
    target_ = platform::WeakRef(tgt);
    event = tgt ? eventName : std::string();
    cnt = -1;
    // Until delayedInit sets this, cOk ignores clicks, so an early one cannot turn a page that has
    // not been shown.
    ready_ = false;
    called_ = false;
    if (eventMode()) {
        // The player has to reach the target itself, so the cover goes and the bubble's background
        // stops taking clicks.
        takeCoverDown();
        listenToTarget(true);
        if (background) background->setMouseEnabled(false);
    } else {
        if (background) background->setMouseEnabled(true);
        auto* p = parent();
        // Without a parent, or with fewer than two children in it, the index is negative and the
        // cover stays where it is.
        int index = p ? p->numChildren() - 2 : -1;
        if (p && cover && index >= 0) {
            if (cover->parent() == p) p->setChildIndex(cover.get(), index);
            else p->addChildAt(cover, index);
        }
    }
    // One start per step: an earlier step's start would show this step twice.
    tweens().killDelayedCallsTo(this, &InteractiveTutorial::delayedInit);
    tweens().delayedCall(START_DELAY, this, &InteractiveTutorial::delayedInit);
}

void InteractiveTutorial::delayedInit() {
    // Placing comes before the first page: showPage then finds the move running and leaves the
    // on-screen correction to the move's end.
    place();
    cnt = -1;
    ready_ = true;
    cOk();
}

// With two pages, the calls take cnt to 0 and 1, which show them, and then to 2, which ends the
// step. An empty list ends it on the first call, made by delayedInit.
void InteractiveTutorial::cOk() {
    if (!ready_) return;
    ++cnt;
    if (cnt < static_cast<std::int32_t>(messages.size())) {
        showPage(messages[static_cast<std::size_t>(cnt)]);
        return;
    }
    if (eventMode()) listenToTarget(false);
    if (called_) return;
    // Set before the callback runs, because the callback may call explain, which clears it for the
    // new step; set afterwards, it would mark that step as finished.
    called_ = true;
    if (callback) {
        // Running a copy matters because explain assigns to callback, which would otherwise
        // replace the function while it is executing.
        auto cb = callback;  // the callback may start the next step
        cb();
    }
}

void InteractiveTutorial::showPage(const std::string& page) {
    if (!message) return;
    showMarkup(*message, wrap(page));
    // Lifts the holder by half the text's height, rounded: a height of 45 gives -23.
    if (holder) holder->setY(-std::floor(message->textHeight() / 2 + 0.5));
    if (background) art::tutorial::fitCard(*background, message->textHeight());
    // A longer page may need the bubble moved; one on its way is kept whole where it arrives.
    if (!tweens().active(moveId_)) keepWhole();
}

void InteractiveTutorial::keepWhole() {
    const Point now{x(), y()};
    const Point kept = keptOnScreen(now);
    if (kept.x == now.x && kept.y == now.y) return;
    // The arrow is a child of the bubble, so it shifts the opposite way to stay put on the screen:
    // a bubble moved 20 right moves its arrow 20 left.
    if (arrow && target()) arrow->setPosition(arrow->x() - (kept.x - now.x), arrow->y() - (kept.y - now.y));
    setPosition(kept.x, kept.y);
}

// Breaks lines between words only, so a word longer than WRAP stays in one piece. The count leaves
// out tags and spaces, and a break already in the page does not restart it.
std::string InteractiveTutorial::wrap(const std::string& page) {
    std::string out;
    int count = 0;
    std::size_t start = 0;
    while (start <= page.size()) {
        std::size_t end = page.find(' ', start);
        if (end == std::string::npos) end = page.size();
        const std::string word = page.substr(start, end - start);
        const int n = visibleLength(word);
        count += n;
        if (count > WRAP && !out.empty()) {
            out += BREAK;
            count = n;
        } else if (!out.empty()) {
            out += ' ';
        }
        out += word;
        start = end + 1;
    }
    return out;
}

int InteractiveTutorial::visibleLength(const std::string& word) {
    int n = 0;
    for (std::size_t i = 0; i < word.size();) {
        if (auto t = tagAt(word, i)) {
            i += t;
            continue;
        }
        if ((static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) ++n;
        ++i;
    }
    return n;
}

// --- placement ---

void InteractiveTutorial::setScreenSize(int width, int height) {
    if (cover) {
        cover->setWidth(width);
        cover->setHeight(height);
    }
    // The delayed place reads currentWidth and currentHeight, not the sizes passed in here, which
    // go to the cover.
    tweens().delayedCall(PLACE_DELAY, this, &InteractiveTutorial::place);
}

void InteractiveTutorial::place() {
    const Point d{double(truncated(offx + currentWidth / 2.0)), double(truncated(offy + currentHeight / 2.0))};
    Point dest = d;
    if (auto* t = target()) {
        if (arrow) {
            arrow->setVisible(true);
            // The arrow turns about the point 210 back from the target, so its
            // hand reaches the target whatever the offsets shift the bubble by.
            arrow->setPosition(-offx, -offy);
        }
        // The target's own position serves as its centre unless it shares a stage with the
        // bubble's parent; then the middle of its bounds, in the parent's coordinates, replaces
        // it.
        Point c{double(truncated(t->x())), double(truncated(t->y()))};
        const DisplayObject* space = parent();
        if (space && t->stage() && t->stage() == space->stage()) {
            const auto b = t->getBounds(space);
            c = {double(truncated((b.left() + b.right()) / 2)), double(truncated((b.top() + b.bottom()) / 2))};
        }
        // A NaN angle asks for the direction from the offset screen centre to the target; any
        // other value is used as given, in radians.
        const double a = std::isnan(angle) ? getAngleRadians(d, c) : angle;
        dest = {double(truncated(offx + c.x - DISTANCE * std::cos(a))),
                double(truncated(offy + c.y - DISTANCE * std::sin(a)))};
        // The fingertip touches the target's edge, leaving its caption to be read.
        if (auto* hand = arrow ? arrow->getChildByName("hand") : nullptr; hand && space && t->stage() == space->stage()) {
            const auto b = t->getBounds(space);
            const double cx = std::abs(std::cos(a)), sy = std::abs(std::sin(a));
            // The distance from the target's centre to its edge along the arrow: for a 100 by 40
            // target at angle 0 it is 50. The 1e9 stands in where a side is parallel to the arrow
            // and the division would blow up.
            const double inside = std::min(cx > 1e-9 ? b.width / 2 / cx : 1e9, sy > 1e-9 ? b.height / 2 / sy : 1e9);
            hand->setX(std::clamp(DISTANCE - inside + EDGE_TOUCH, art::tutorial::TRACK_END, art::tutorial::FINGERTIP));
        }
        if (arrow)
            tweens().to(arrow, TURN_TIME, {{Prop::Rotation, a * 180 / M_PI}},
                         {.ease = Ease::QuadOut,
                          .overwrite = true,
                          .onUpdate = Callback(this, &InteractiveTutorial::updateArrow),
                          .onComplete = Callback(this, &InteractiveTutorial::updateArrow)});
    } else if (arrow) {
        arrow->setVisible(false);
    }
    // The bubble stays whole on the screen; the arrow's pivot keeps its place,
    // so its hand still reaches the target.
    const Point kept = keptOnScreen(dest);
    if (arrow && target()) arrow->setPosition(-offx - (kept.x - dest.x), -offy - (kept.y - dest.y));
    dest = kept;
    // The control point is one of the two other corners of the rectangle between start and
    // destination, so the path bends one way or the other at random.
    const Point control = platform::Random::main().next() < 0.5 ? Point{dest.x, y()} : Point{x(), dest.y};
    // Only the last move runs; the shrink, if any, goes on.
    tweens().kill(moveId_);
    moveId_ = tweens().to(this, MOVE_TIME, {{Prop::X, dest.x}, {Prop::Y, dest.y}},
                           {.ease = Ease::QuadOut, .bezier = control, .onComplete = Callback(this, &InteractiveTutorial::keepWhole)});
}

Point InteractiveTutorial::keptOnScreen(Point p) const {
    if (!background) return p;
    // The bounds are in the bubble's own coordinates, hence the scaling below before they are
    // compared with the screen.
    const auto b = background->getBounds(this);
    const double sx = scaleX(), sy = scaleY();
    auto keep = [](double at, double low, double high, double room) {
        // Too big for the room: centred on it.
        if (high - low > room - 2 * SCREEN_MARGIN) return room / 2 - (low + high) / 2;
        // The test above guarantees that the lower limit does not exceed the upper one, which
        // std::clamp requires. With edges at -150 and 150, a margin of 10 and room for 800, a
        // position of 50 becomes 160.
        return std::clamp(at, SCREEN_MARGIN - low, room - SCREEN_MARGIN - high);
    };
    return {keep(p.x, b.left() * sx, b.right() * sx, currentWidth), keep(p.y, b.top() * sy, b.bottom() * sy, currentHeight)};
}

void InteractiveTutorial::updateArrow() {
    if (!arrow) return;
    const double r = arrow->rotation();
    // Mirrors the hand while the arrow points left, so it does not appear upside down. It runs on
    // each tween update, so the flip comes as the arrow passes the vertical.
    if (auto* hand = arrow->getChildByName("hand")) hand->setScaleY(r > 90 || r < -90 ? -1 : 1);
}

// --- arrival and leaving ---

void InteractiveTutorial::init() {
    // Parks the bubble up and left of the origin, from where the first place moves it in.
    setPosition(-200, -200);
    if (cover) cover->setPosition(0, 0);
    takeCoverDown();
}

void InteractiveTutorial::disappear() {
    if (eventMode()) listenToTarget(false);
    takeCoverDown();
    // Nothing of a step that was still starting shows once the bubble is given back.
    tweens().killDelayedCallsTo(this, &InteractiveTutorial::delayedInit);
    shrinking_ = true;
    tweens().kill(shrinkId_);
    shrinkId_ = tweens().to(this, SHRINK_TIME, {{Prop::Scale, 0.1}},
                 {.ease = Ease::QuadIn, .onComplete = Callback(this, &InteractiveTutorial::tutorialRemoved)});
}

// Dropping the callback and clearing ready_ first means a click during the shrink can neither turn
// a page nor start another step.
void InteractiveTutorial::endLoan() {
    callback = {};
    ready_ = false;
    disappear();
}

void InteractiveTutorial::stay() {
    if (!shrinking_) return;
    shrinking_ = false;
    tweens().kill(shrinkId_);
    setScale(1);
}

void InteractiveTutorial::tutorialRemoved() {
    shrinking_ = false;
    // Restores full size so that the next use does not begin with a shrunken bubble.
    setScale(1);
    if (eventMode()) listenToTarget(false);
    if (auto* p = parent()) p->removeChild(this);
}

void InteractiveTutorial::onRemoved() { takeCoverDown(); }

void InteractiveTutorial::takeCoverDown() {
    // The member still holds the cover after its removal, so a later step can put it up again.
    if (cover && cover->parent()) cover->parent()->removeChild(cover.get());
}

void InteractiveTutorial::listenToTarget(bool on) {
    if (on) {
        auto* t = target();
        if (!t || event.empty()) return;
        t->addEventListener(event, this, &InteractiveTutorial::cOk);
        listenedTarget_ = platform::WeakRef(t);
        listenedEvent_ = event;
        return;
    }
    // Uses the remembered target and event rather than the current ones, so the pair matches what
    // was registered even after a step has changed them. With nothing registered, or the target
    // gone, it just clears the record.
    if (auto pin = listenedTarget_.pin())
        if (auto* d = dynamic_cast<platform::EventDispatcher*>(pin.get()))
            d->removeEventListener(listenedEvent_, this, &InteractiveTutorial::cOk);
    listenedTarget_ = {};
    listenedEvent_.clear();
}


}  // namespace game
