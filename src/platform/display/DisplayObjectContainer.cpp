/*
 * Keeps a node's children as an ordered list of shared pointers and holds their links back to the
 * parent in step with it. New children pass through addChildAt, which refuses cycles, takes the
 * child out of its old place and lets attach set both links. Removals pass through detach, which
 * reports what the child had painted to the stage before the links are cut. Lookups are linear
 * scans of the same list.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child that is still held elsewhere outlives this node, so its raw pointer must not be left
    // pointing here.
    for (auto& c : children_) {
        c->parentRaw_ = nullptr;
        c->parent_.reset();
    }
}

void DisplayObjectContainer::attach(const DisplayObjectPtr& child) {
    // shared_from_this needs a shared_ptr that already owns this container, so children can't be
    // added in its constructor.
    child->parent_ = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
    child->parentRaw_ = this;
}

void DisplayObjectContainer::detach(DisplayObject& child) {
    // The change is marked and the stage is asked for while the parent links still stand; they are
    // cut last.
    markChanged(kChangeBelow);
    // What the child drew must be drawn over; it is drawn afresh wherever it goes next.
    if (Stage* s = child.stage()) s->addDamage(child.paintedTree_);
    child.painted_ = Rect{};
    child.paintedTree_ = Rect{};
    child.parent_.reset();
    child.parentRaw_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) return nullptr;
    // A node can't hold itself or one of its ancestors.
    for (const DisplayObject* n = this; n != nullptr; n = n->parentRaw_)
        if (n == child.get()) return nullptr;
    if (child->parentRaw_ == this) {
        // Re-adding moves it; the index counts without the child itself.
        int old = getChildIndex(child.get());
        // With children A, B, C, addChild(A) asks for index 3, clamped here to 2; A leaves index 0
        // and goes back in at 2, giving B, C, A.
        if (old == std::clamp(index, 0, numChildren() - 1)) return child;  // already there
        children_.erase(children_.begin() + old);
    } else if (child->parentRaw_ != nullptr) {
        // The by-value `child` keeps the node alive while the old parent lets go of it.
        child->parentRaw_->removeChild(child.get());
    }
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    attach(child);
    child->placementChanged();
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // Copied before the erase, which could otherwise drop the last reference before detach has
    // run.
    DisplayObjectPtr child = children_[static_cast<std::size_t>(index)];
    children_.erase(children_.begin() + index);
    detach(*child);
    return child;
}

void DisplayObjectContainer::removeChildren() {
    if (children_.empty()) return;
    for (auto& c : children_) detach(*c);
    children_.clear();
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int old = getChildIndex(child.get());
    if (old < 0) return false;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == old) return true;
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, child);
    child->placementChanged();  // drawn in another order: over or under other nodes
    return true;
}

bool DisplayObjectContainer::contains(const DisplayObject* node) const {
    for (const DisplayObject* n = node; n != nullptr; n = n->parentRaw())
        if (n == this) return true;
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    Rect r = graphics_.bounds();
    for (const auto& c : children_) {
        if (c->isMask()) continue;  // a mask is never shown
        // Own drawing (0, 0, 10, 10) and a child box of the same size, scaled by 2 and moved by
        // (5, 5), give (0, 0, 25, 25).
        r = r.united(c->localMatrix().mapRect(c->localBounds()));
    }
    return r;
}

}  // namespace platform
