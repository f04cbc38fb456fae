#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform {

namespace {

ListenerId nextListenerId = 1;

// Nodes that listen for a broadcast event type. Weak, so a listening node can die freely.
std::vector<std::weak_ptr<DisplayObject>>& broadcastList() {
    static std::vector<std::weak_ptr<DisplayObject>> list;
    return list;
}

}  // namespace

std::shared_ptr<DisplayObjectContainer> Event::targetParent() const {
    return target ? target->parent() : nullptr;
}

DisplayObject::~DisplayObject() {
    if (mask_) std::erase(mask_->maskedNodes_, this);
}

void DisplayObject::markChanged(std::uint8_t what) {
    changes_ |= what;
    // Up to the top, so every ancestor knows to look below; a mask on the way tells the
    // nodes it masks, whose drawing it shapes. (The walk is as deep as the tree.)
    for (DisplayObject* n = this; n != nullptr; n = n->parentRaw_) {
        if (n != this) n->changes_ |= kChangeBelow;
        for (DisplayObject* masked : n->maskedNodes_)
            if (!(masked->changes_ & kPlacementChange)) masked->placementChanged();
    }
}

void DisplayObject::setPosition(double px, double py) {
    if (px == x_ && py == y_) return;
    x_ = px;
    y_ = py;
    placementChanged();
}

void DisplayObject::setScales(double sx, double sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    placementChanged();
}

void DisplayObject::setAlpha(double v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (v == alpha_) return;
    alpha_ = v;
    placementChanged();
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    placementChanged();
}

void DisplayObject::setLook(const ColorTint& tint) {
    if (tint.rgb == tint_.rgb && tint.amount == tint_.amount && tint.brightness == tint_.brightness) return;
    tint_ = tint;
    placementChanged();
}

void DisplayObject::setRotation(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    if (r == rotation_) return;
    rotation_ = r;
    double rad = r * M_PI / 180.0;
    cos_ = std::cos(rad);
    sin_ = std::sin(rad);
    if (r == 0) { cos_ = 1; sin_ = 0; }
    placementChanged();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this || mask == mask_) return;
    // A node stops being drawn when it becomes a mask and is drawn again when it stops.
    if (mask_) {
        std::erase(mask_->maskedNodes_, this);
        mask_->placementChanged();
    }
    mask_ = std::move(mask);
    if (mask_) {
        mask_->maskedNodes_.push_back(this);
        mask_->placementChanged();
    }
    placementChanged();
}

Matrix DisplayObject::localMatrix() const {
    return Matrix{cos_ * scaleX_, sin_ * scaleX_, -sin_ * scaleY_, cos_ * scaleY_, x_, y_};
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parentRaw_; p != nullptr; p = p->parentRaw_) m = p->localMatrix() * m;
    return m;
}

std::shared_ptr<DisplayObject> DisplayObject::root() {
    DisplayObject* n = this;
    while (n->parentRaw_ != nullptr) n = n->parentRaw_;
    return n->shared_from_this();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* n = this;
    while (n->parentRaw_ != nullptr) n = n->parentRaw_;
    if (!n->isStage_) return nullptr;
    return static_cast<Stage*>(const_cast<DisplayObject*>(n));
}

double DisplayObject::mouseX() const {
    const Stage* s = stage();
    return s ? globalToLocal(Point{s->mouseX(), s->mouseY()}).x : 0;
}

double DisplayObject::mouseY() const {
    const Stage* s = stage();
    return s ? globalToLocal(Point{s->mouseX(), s->mouseY()}).y : 0;
}

void DisplayObject::removeFromParent() {
    if (auto* p = parentRaw_) p->removeChild(this);
}

Rect DisplayObject::localBounds() const { return contentBounds(); }

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect own = localBounds();
    if (space == this) return own;
    Matrix toSpace = globalMatrix();
    if (space != nullptr) toSpace = space->globalMatrix().inverted() * toSpace;
    return toSpace.mapRect(own);
}

double DisplayObject::width() const { return localMatrix().mapRect(localBounds()).width; }
double DisplayObject::height() const { return localMatrix().mapRect(localBounds()).height; }

void DisplayObject::setWidth(double w) {
    double natural = localBounds().width;
    if (natural <= 0) return;
    setScales(w / natural, scaleY_);
}

void DisplayObject::setHeight(double h) {
    double natural = localBounds().height;
    if (natural <= 0) return;
    setScales(scaleX_, h / natural);
}

bool DisplayObject::contentHit(Point local) const { return contentBounds().contains(local.x, local.y); }

namespace {

// Whether the node's drawing or a visible child's covers the stage point.
bool shapeHit(const DisplayObject& node, const Matrix& toStage, Point stagePoint, bool ignoreOwnVisibility) {
    if (!ignoreOwnVisibility && !node.visible()) return false;
    Matrix m = toStage * node.localMatrix();
    if (!m.invertible()) return false;
    Point local = m.inverted().apply(stagePoint);
    if (node.contentHit(local)) return true;
    if (node.kind() == DisplayObject::Kind::Container) {
        const auto& c = static_cast<const DisplayObjectContainer&>(node);
        for (const auto& child : c.children())
            if (!child->isMask() && shapeHit(*child, m, stagePoint, false)) return true;
    }
    return false;
}

}  // namespace

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
    Matrix parentToStage = parentRaw_ ? parentRaw_->globalMatrix() : Matrix{};
    return shapeHit(*this, parentToStage, Point{stageX, stageY}, true);
}

bool DisplayObject::isBroadcastType(std::string_view type) {
    return type == events::kEnterFrame || type == events::kActivate || type == events::kDeactivate;
}

ListenerId DisplayObject::addEventListener(std::string type, EventListener listener) {
    ListenerId id = nextListenerId++;
    if (isBroadcastType(type) && !inBroadcastList_) {
        inBroadcastList_ = true;
        broadcastList().push_back(weak_from_this());
    }
    listeners_.push_back(Listener{id, std::move(type), std::move(listener)});
    return id;
}

void DisplayObject::removeEventListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::removeEventListeners(std::string_view type) {
    std::erase_if(listeners_, [type](const Listener& l) { return l.type == type; });
}

bool DisplayObject::hasEventListener(std::string_view type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [type](const Listener& l) { return l.type == type; });
}

void DisplayObject::runListeners(Event& event) {
    if (listeners_.empty()) return;
    // The ids present when the run began; each is looked up again before it runs, so a
    // listener removed by an earlier one does not run and one added now waits.
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.type == event.type) ids.push_back(l.id);
    if (ids.empty()) return;
    auto keep = shared_from_this();  // a listener may drop the last outside reference
    event.currentTarget = keep;
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        EventListener cb = it->callback;  // a copy: the listener may remove itself
        // A failing listener is logged and contained: the next one still runs, and nothing
        // crosses the frame loop.
        try {
            cb(event);
        } catch (const std::exception& e) {
            log::error("display", "listener for " + event.type + " failed: " + e.what());
        } catch (...) {
            log::error("display", "listener for " + event.type + " failed");
        }
    }
}

bool DisplayObject::dispatchEvent(Event& event) {
    auto keep = shared_from_this();
    if (!event.target) event.target = keep;
    // The path is fixed before any listener runs: moving nodes during dispatch does not
    // change who hears this event.
    std::vector<std::shared_ptr<DisplayObject>> path{keep};
    if (event.bubbles)
        for (DisplayObject* p = parentRaw_; p != nullptr; p = p->parentRaw_) path.push_back(p->shared_from_this());
    for (auto& node : path) {
        node->runListeners(event);
        if (event.propagationStopped) break;
    }
    event.currentTarget.reset();
    return !event.defaultPrevented;
}

void DisplayObject::broadcast(Event& event) {
    auto& list = broadcastList();
    // Sweep the dead and the no-longer-listening first, then run a snapshot.
    std::vector<std::shared_ptr<DisplayObject>> snapshot;
    snapshot.reserve(list.size());
    std::erase_if(list, [&](const std::weak_ptr<DisplayObject>& w) {
        auto node = w.lock();
        if (!node) return true;
        bool listens = std::any_of(node->listeners_.begin(), node->listeners_.end(),
                                   [](const Listener& l) { return isBroadcastType(l.type); });
        if (!listens) {
            node->inBroadcastList_ = false;
            return true;
        }
        snapshot.push_back(std::move(node));
        return false;
    });
    for (auto& node : snapshot) {
        Event e = event;
        e.target = node;
        node->runListeners(e);
    }
}

}  // namespace platform
