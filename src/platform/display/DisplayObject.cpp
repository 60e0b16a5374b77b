/*
 * Keeps a tree node's placement and look, tells the tree what changed, and answers geometry
 * questions. Setters stamp a fresh revision: on the node and its ancestors when its look changes,
 * from the parent up when only placement, opacity or visibility does. Coordinates and bounds are
 * worked out on demand by composing localMatrix up the parent chain, so moving a parent needs no
 * update in its children. Uses as a mask are counted on the mask object itself.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {
// One counter serves all objects, so two equal stamps come from the same change.
std::uint64_t nextRevision() {
    static std::uint64_t r = 0;
    return ++r;
}
bool finite(double v) { return std::isfinite(v); }
}  // namespace

DisplayObject::DisplayObject() : revision_(nextRevision()) {}

DisplayObject::~DisplayObject() {
    // The mask may live on elsewhere; without this it would keep reporting isMask().
    if (mask_) --mask_->maskUsers_;
}

void DisplayObject::invalidate() {
    auto r = nextRevision();
    bool masks = false;
    for (DisplayObject* o = this; o; o = o->parent_) {
        o->revision_ = r;
        // What a hidden object holds shows nowhere, unless it is (or holds) a
        // mask: above it nothing changed, so a screen that only animates
        // hidden things is not drawn again.
        masks = masks || o->maskUsers_ > 0;
        // The hidden object itself has its stamp by now; only those above it are spared. Once a
        // mask is met on the way up, `masks` stays set and the climb goes on to the top, through
        // hidden ancestors too.
        if (!o->visible_ && !masks) break;
    }
}

void DisplayObject::transformChanged() {
    if (parent_) parent_->invalidate();
}

namespace {
// Whether `o` or something it holds is a mask: hidden, it still masks.
bool holdsMask(const DisplayObject& o, int depth) {
    if (o.isMask()) return true;
    auto* c = dynamic_cast<const Container*>(&o);
    if (!c || depth > 256) return false;
    for (const auto& k : c->children())
        if (holdsMask(*k, depth + 1)) return true;
    return false;
}
}  // namespace

void DisplayObject::setPlacement(double& field, double v) {
    // NaN and infinity leave the old value, and an equal value gives no new revision.
    if (!finite(v) || v == field) return;
    field = v;
    // A hidden object shows nowhere, unless it is or holds a mask: moving it
    // moves what that mask lets through.
    if (visible_ || holdsMask(*this, 0)) transformChanged();
}

void DisplayObject::setX(double v) { setPlacement(x_, v); }
void DisplayObject::setY(double v) { setPlacement(y_, v); }
void DisplayObject::setPosition(double px, double py) {
    setX(px);
    setY(py);
}
void DisplayObject::setScaleX(double v) { setPlacement(scaleX_, v); }
void DisplayObject::setScaleY(double v) { setPlacement(scaleY_, v); }
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setRotation(double degrees) {
    if (!finite(degrees)) return;
    // fmod keeps the sign, so one turn either way brings the rest into range: 270 gives -90, -270
    // gives 90, and -180 becomes 180. Comparing after this makes 360 on an unturned object no
    // change.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    if (r == -180) r = 180;
    if (r == rotation_) return;
    rotation_ = r;
    transformChanged();
}

void DisplayObject::setAlpha(double a) { setPlacement(alpha_, a); }
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // This has to start at the parent: invalidate() on an object just hidden could stop at the
    // object itself, and its ancestors would keep their old revision.
    transformChanged();
}
void DisplayObject::setColorTransform(const ColorTransform& c) {
    if (c == color_) return;
    color_ = c;
    invalidate();
}
void DisplayObject::setBlendMode(BlendMode m) {
    if (m == blend_) return;
    blend_ = m;
    invalidate();
}
void DisplayObject::setCacheAsBitmap(bool on) {
    if (on == cacheAsBitmap_) return;
    cacheAsBitmap_ = on;
    invalidate();
}
void DisplayObject::setCacheAsBitmapMatrix(std::optional<Matrix> m) {
    if (m && !(m->invertible() && std::isfinite(m->tx) && std::isfinite(m->ty))) m.reset();
    cacheMatrix_ = m;
    invalidate();
}
void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (m.get() == this) return;
    // An ancestor as mask would own itself through this object: refused.
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        if (p == m.get()) return;
    // The old mask is uncounted before the assignment, which may destroy it. Setting the same mask
    // again takes one off and adds one; null just clears.
    if (mask_) --mask_->maskUsers_;
    mask_ = std::move(m);
    if (mask_) ++mask_->maskUsers_;
    invalidate();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    if (!o->parent_) return nullptr;
    while (o->parent_ && o->parent_->parent_) o = o->parent_;
    // A detached tree has a topmost object too, but no Stage above it, so the answer is null.
    if (!dynamic_cast<const Stage*>(o->parent_)) return nullptr;
    return const_cast<DisplayObject*>(o);
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

Matrix DisplayObject::localMatrix() const {
    double rad = rotation_ * M_PI / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    // Scales first, then turns, then moves: at 90 degrees with scaleX 2 and scaleY 1 this is about
    // {0, 2, -1, 0, x, y}.
    return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->localMatrix());
    return m;
}

Matrix DisplayObject::transformTo(const DisplayObject* space) const {
    Matrix m = concatenatedMatrix();
    if (!space) return m;
    // Goes up to the top of the tree and down again into `space`, so both must hang in the same
    // tree for a meaningful result.
    return m.then(space->concatenatedMatrix().inverted());
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

double DisplayObject::mouseX() const {
    auto* s = stage();
    return s ? globalToLocal(s->mousePosition()).x : 0;
}
double DisplayObject::mouseY() const {
    auto* s = stage();
    return s ? globalToLocal(s->mousePosition()).y : 0;
}

Rect DisplayObject::extentIn(const Matrix& toSpace, bool ink) const {
    Rect own = ink ? inkBounds() : ownContentBounds();
    if (own.isEmptyExtent()) return {};
    return toSpace.apply(own);
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const { return extentIn(transformTo(targetSpace)); }

Rect DisplayObject::contentExtent() const { return extentIn(Matrix{}); }
Rect DisplayObject::drawnExtent() const { return extentIn(Matrix{}, true); }

double DisplayObject::width() const {
    if (!parent_) return extentIn(localMatrix()).width;
    return getBounds(parent_).width;
}
double DisplayObject::height() const {
    if (!parent_) return extentIn(localMatrix()).height;
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double w) {
    if (!finite(w)) return;
    double sx = scaleX_;
    // Measured at scale 1, because a present scale of 0 would measure as 0 and could not be
    // undone. For unrotated content 50 wide, a width of 100 gives a scale of 2. The old scale is
    // put back first, so an object without width keeps it.
    setScaleX(1);
    double base = width();
    setScaleX(sx);
    if (base > 0) setScaleX(w / base);
}
void DisplayObject::setHeight(double h) {
    if (!finite(h)) return;
    double sy = scaleY_;
    setScaleY(1);
    double base = height();
    setScaleY(sy);
    if (base > 0) setScaleY(h / base);
}

bool DisplayObject::hitOwnContent(Point local) const { return ownContentBounds().contains(local.x, local.y); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
    Point local = globalToLocal({stageX, stageY});
    if (hitOwnContent(local)) return true;
    if (auto* c = dynamic_cast<const Container*>(this)) {
        // Children get the stage coordinates, since each converts them itself. This object's own
        // visible flag is not asked, only those below it.
        for (auto& ch : c->children())
            if (ch->visible() && !ch->isMask() && ch->hitTestPoint(stageX, stageY, true)) return true;
    }
    return false;
}

void DisplayObject::broadcast(const std::string& type) {
    Event e(type);
    dispatchEvent(e);
}

}  // namespace platform
