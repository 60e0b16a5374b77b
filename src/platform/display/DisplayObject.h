#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

class Container;
class Stage;

enum class BlendMode { Normal, Layer, Multiply, Screen, Add };

// A node of the display tree: transform, visibility, opacity, input switches,
// mask and bitmap caching. Held by shared_ptr; the parent owns its children.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- transform ---
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // Degrees, read back in -180..180.
    double rotation() const { return rotation_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);

    // Size of the object's bounds in its parent's space; setting it changes the scale
    // (a text field sizes its box instead).
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // --- appearance ---
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& c);
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode m);
    // Drawn through an offscreen bitmap that is redrawn whenever its content changes.
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool on);
    // With cacheAsBitmap: the bitmap is drawn once through this matrix in
    // place of the object's own transform, then shown through whatever that
    // transform is (scaled, turned, flipped) until the content changes. For
    // something that flies about at a known size: no redraw each frame.
    const std::optional<Matrix>& cacheAsBitmapMatrix() const { return cacheMatrix_; }
    void setCacheAsBitmapMatrix(std::optional<Matrix> m);
    // Only the parts of this object under the mask's shapes are shown.
    // The mask is drawn in its own place in the tree (or, with no parent, in this object's space).
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return maskUsers_ > 0; }

    // --- identity and tree ---
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Container* parent() const { return parent_; }
    Stage* stage() const;
    // The topmost ancestor below the stage (the display root), or null off-stage.
    DisplayObject* root() const;
    std::shared_ptr<DisplayObject> sharedFromThis() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

    // --- input ---
    // Whether this object itself takes pointer input.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool on) { mouseEnabled_ = on; }
    // Whether the pointer shows a hand over this object.
    bool useHandCursor() const { return handCursor_; }
    void setUseHandCursor(bool on) { handCursor_ = on; }
    // Objects that are pointer targets themselves (sprites, clips, text fields);
    // a plain shape or bitmap passes its hits to the nearest interactive ancestor.
    virtual bool isInteractive() const { return false; }

    // --- geometry ---
    Matrix localMatrix() const;
    // This object's space to the stage's (pixels).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // The pointer's last position in this object's space (0 off-stage).
    double mouseX() const;
    double mouseY() const;
    // Matrix from this object's space to `space`'s (null: the stage's).
    Matrix transformTo(const DisplayObject* space) const;

    // Bounds of this object and its visible descendants, in `targetSpace`
    // (null: the stage). Overridable: a panel may report one child's frame.
    virtual Rect getBounds(const DisplayObject* targetSpace) const;
    // The extent of what this object and its children draw, in its own space,
    // regardless of overrides of getBounds.
    Rect contentExtent() const;
    // The same with all the ink (inkBounds): what pictures of it must hold.
    Rect drawnExtent() const;
    // Own drawn content only (no children), in own space.
    virtual Rect ownContentBounds() const { return {}; }
    // Every pixel drawContent may touch, in own space: ownContentBounds,
    // unless the content draws past them (a text's accents above its box).
    virtual Rect inkBounds() const { return ownContentBounds(); }

    // True when the stage point lies on this object's visible content
    // (shapeFlag false: on its bounds).
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;
    // Own content hit at a local point (no children).
    virtual bool hitOwnContent(Point local) const;

    // --- drawing (the renderer calls these) ---
    // Draws own content (not children) in own space.
    virtual void drawContent(cairo_t*) const {}
    // Changes when the content of this object or a descendant changes.
    std::uint64_t revision() const { return revision_; }
    // Marks own content changed (and so every ancestor's).
    void invalidate();

protected:
    EventDispatcher* bubbleParent() const override;
    // Own content and visible children through `toSpace`; `ink`: by inkBounds.
    virtual Rect extentIn(const Matrix& toSpace, bool ink = false) const;
    friend class Container;
    friend class Stage;

    // Tree bookkeeping, called by Container.
    void setParentInternal(Container* p) { parent_ = p; }
    // Sends a notice to this object and every descendant, parents first.
    virtual void broadcast(const std::string& type);

private:
    void transformChanged();
    // Sets a finite placement value (position, scale, opacity), telling the parent.
    void setPlacement(double& field, double v);
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool handCursor_ = false;
    bool cacheAsBitmap_ = false;
    std::optional<Matrix> cacheMatrix_;
    int maskUsers_ = 0;
    BlendMode blend_ = BlendMode::Normal;
    ColorTransform color_;
    std::shared_ptr<DisplayObject> mask_;
    std::string name_;
    Container* parent_ = nullptr;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
