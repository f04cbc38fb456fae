#include "platform/display/Stage.h"

#include "platform/display/Event.h"

namespace platform {

namespace {

// Whether the stage point lies in what the mask draws (its own visibility does not matter).
bool insideMask(const DisplayObject& masked, const Matrix& maskedParentToStage, Point p) {
    const DisplayObject& mask = *masked.mask();
    Matrix parentToStage = mask.parentRaw() ? mask.parentRaw()->globalMatrix() : maskedParentToStage;
    Matrix m = parentToStage * mask.localMatrix();
    if (!m.invertible()) return false;
    // hitTestPoint with shapeFlag walks the mask's subtree in its own placement.
    Point local = m.inverted().apply(p);
    if (mask.contentHit(local)) return true;
    if (mask.kind() == DisplayObject::Kind::Container) {
        for (const auto& c : static_cast<const DisplayObjectContainer&>(mask).children())
            if (c->visible() && c->hitTestPoint(p.x, p.y, true)) return true;
    }
    return false;
}

// The deepest visible node whose own drawing covers the point and that may be a target:
// shapes and bitmaps always (they pass the hit to their container), containers and texts
// only when mouse-enabled (otherwise the point falls through to what lies beneath).
DisplayObject* findHit(DisplayObject& node, const Matrix& parentToStage, Point p) {
    if (!node.visible() || node.isMask()) return nullptr;
    if (node.mask() && !insideMask(node, parentToStage, p)) return nullptr;
    Matrix m = parentToStage * node.localMatrix();
    if (!m.invertible()) return nullptr;
    if (node.kind() == DisplayObject::Kind::Container) {
        const auto& children = static_cast<DisplayObjectContainer&>(node).children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (DisplayObject* hit = findHit(**it, m, p)) return hit;
    }
    if (node.interactive() && !node.mouseEnabled()) return nullptr;
    return node.contentHit(m.inverted().apply(p)) ? &node : nullptr;
}

DisplayObject* nearestEnabled(DisplayObject* n) {
    while (n != nullptr && !(n->interactive() && n->mouseEnabled())) n = n->parentRaw();
    return n;
}

}  // namespace

void Stage::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    pendingDamage_.addAll();
    Event e(events::kResize, false);
    e.width = width;
    e.height = height;
    dispatchEvent(e);
}

void Stage::setFocus(const DisplayObjectPtr& object) {
    auto old = focus_.lock();
    if (old == object) return;
    focus_ = object;
    if (old) {
        old->focusChanged(false);
        Event e(events::kFocusOut, true);
        old->dispatchEvent(e);
    }
    if (object) {
        object->focusChanged(true);
        Event e(events::kFocusIn, true);
        object->dispatchEvent(e);
    }
}

DisplayObjectPtr Stage::hitTarget(double x, double y) {
    Point p{x, y};
    DisplayObject* hit = nullptr;
    Matrix m = localMatrix();
    if (m.invertible()) {
        for (auto it = children().rbegin(); it != children().rend() && !hit; ++it) hit = findHit(**it, m, p);
    }
    DisplayObject* target = nearestEnabled(hit);
    // A container with mouseChildren off takes the events of everything inside it; the
    // outermost such container wins.
    DisplayObject* outer = nullptr;
    for (DisplayObject* n = target ? target->parentRaw() : nullptr; n != nullptr; n = n->parentRaw())
        if (n->kind() == Kind::Container && !static_cast<DisplayObjectContainer*>(n)->mouseChildren()) outer = n;
    if (outer) target = nearestEnabled(outer);
    if (target == nullptr) return std::static_pointer_cast<DisplayObject>(shared_from_this());
    return target->shared_from_this();
}

void Stage::dispatchPointer(const char* type, const DisplayObjectPtr& target, double x, double y) {
    Event e(type, true);
    e.target = target;
    e.stageX = x;
    e.stageY = y;
    Point local = target->globalToLocal(Point{x, y});
    e.localX = local.x;
    e.localY = local.y;
    bool proceed = target->dispatchEvent(e);
    if (!proceed) return;
    if (e.type == events::kMouseDown) target->defaultPointerDown(e);
    else if (e.type == events::kClick) target->defaultClick(e);
}

void Stage::pointerDown(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    pointerDown_ = true;
    auto target = hitTarget(x, y);
    downTarget_ = target;
    // A press moves the focus: to the pressed field if it takes focus, else away.
    if (target->focusable()) setFocus(target);
    else if (focus()) setFocus(nullptr);
    dispatchPointer(events::kMouseDown, target, x, y);
}

void Stage::pointerUp(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    pointerDown_ = false;
    auto target = hitTarget(x, y);
    auto down = downTarget_.lock();
    downTarget_.reset();
    dispatchPointer(events::kMouseUp, target, x, y);
    // A click needs the press and the release on the same object, which is still there.
    if (down && down == target && (target.get() == this || target->onStage()))
        dispatchPointer(events::kClick, target, x, y);
}

void Stage::pointerMove(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    dispatchPointer(events::kMouseMove, hitTarget(x, y), x, y);
}

void Stage::dispatchKey(const char* type, int keyCode, std::uint32_t charCode) {
    Event e(type, true);
    if (keyCode == keys::kEscape || keyCode == keys::kBack) {
        keyCode = keys::kBack;
        e.back = true;
    }
    e.keyCode = keyCode;
    e.charCode = charCode;
    auto target = focus();
    if (!target || !target->onStage()) target = std::static_pointer_cast<DisplayObject>(shared_from_this());
    e.target = target;
    bool proceed = target->dispatchEvent(e);
    if (proceed && e.type == events::kKeyDown) target->defaultKeyDown(e);
}

void Stage::keyDown(int keyCode, std::uint32_t charCode) { dispatchKey(events::kKeyDown, keyCode, charCode); }
void Stage::keyUp(int keyCode, std::uint32_t charCode) { dispatchKey(events::kKeyUp, keyCode, charCode); }

void Stage::textInput(std::string_view utf8) {
    if (utf8.empty()) return;
    Event e(events::kTextInput, true);
    e.text = std::string(utf8);
    auto target = focus();
    if (!target || !target->onStage()) target = std::static_pointer_cast<DisplayObject>(shared_from_this());
    e.target = target;
    if (target->dispatchEvent(e)) target->defaultTextInput(e);
}

void Stage::activate() {
    active_ = true;
    Event e(events::kActivate, false);
    DisplayObject::broadcast(e);
}

void Stage::deactivate() {
    active_ = false;
    Event e(events::kDeactivate, false);
    DisplayObject::broadcast(e);
}

}  // namespace platform
