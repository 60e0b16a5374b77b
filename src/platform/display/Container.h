#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object with children, drawn in order (the last on top).
class Container : public DisplayObject {
public:
    using Ptr = std::shared_ptr<DisplayObject>;

    // Children that outlive their container (held elsewhere) are left without a parent.
    ~Container() override;

    bool isInteractive() const override { return true; }

    // Adds on top. A child of this container is only moved to the top (no
    // notices); a child of another container is taken from it first.
    DisplayObject* addChild(const Ptr& child);
    DisplayObject* addChildAt(const Ptr& child, int index);
    // Removing an object that is not a child does nothing.
    void removeChild(const DisplayObject* child);
    void removeChildAt(int index);
    void removeChildren();
    bool contains(const DisplayObject* o) const;

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    DisplayObject* getChildAt(int index) const;
    Ptr childAt(int index) const;
    // First child of that name, or null.
    DisplayObject* getChildByName(std::string_view n) const;
    Ptr childByName(std::string_view n) const;
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    const std::vector<Ptr>& children() const { return children_; }

    // Typed access to a named child: the one place code reads placed artwork.
    template <class T>
    T* child(std::string_view n) const {
        return dynamic_cast<T*>(getChildByName(n));
    }

    // Whether the children take pointer input (this object may still).
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool on) { mouseChildren_ = on; }

protected:
    Rect extentIn(const Matrix& toSpace, bool ink = false) const override;
    void broadcast(const std::string& type) override;

private:
    void attach(const Ptr& child, std::size_t index);
    void detach(std::size_t index);
    std::vector<Ptr> children_;
    bool mouseChildren_ = true;
};

}  // namespace platform
