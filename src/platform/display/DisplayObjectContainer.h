// A display node with children (drawn in order, the last on top) and a drawing of its own
// beneath them. Children are reached by index or by name: `(*clip)["b1"]`, or typed with
// `clip->child<TextField>("txt")`.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() : DisplayObject(Kind::Container), graphics_(this) {}
    ~DisplayObjectContainer() override;

    // Adds on top (moving the child from its old parent). Refuses this node itself and its
    // own ancestors (returns null); otherwise returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    // Index clamped to 0 .. numChildren.
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Null when the node is not a child of this one.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    // The first child with the name, or null.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    DisplayObjectPtr operator[](std::string_view name) const { return getChildByName(name); }
    template <class T>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // -1 when the node is not a child.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const DisplayObjectPtr& child) const { return getChildIndex(child.get()); }
    // Moves a child to another index (clamped); false when it is not a child.
    bool setChildIndex(const DisplayObjectPtr& child, int index);
    // True for this node and every node below it.
    bool contains(const DisplayObject* node) const;
    bool contains(const DisplayObjectPtr& node) const { return contains(node.get()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect localBounds() const override;
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool contentHit(Point local) const override { return graphics_.hitTest(local.x, local.y); }

private:
    void attach(const DisplayObjectPtr& child);
    void detach(DisplayObject& child);

    std::vector<DisplayObjectPtr> children_;
    Graphics graphics_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

// The plain container that windows and buttons are built from.
class Sprite : public DisplayObjectContainer {};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
