// The base of every node of the display list: placement (x, y, scale, rotation), alpha,
// visibility, a tint and brightness, a mask, pointer settings, event listeners with
// bubbling, and the coordinate conversions. Nodes are held by std::shared_ptr; a node holds
// its parent weakly, so a removed subtree dies when the program lets go of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Geometry.h"

namespace platform {

class DisplayObjectContainer;
class Stage;

using EventListener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

// A tint (colour mixed in by `amount`, 0 .. 1) and a brightness (-1 black .. 0 .. 1 white),
// applied to the node and everything below it.
struct ColorTint {
    std::uint32_t rgb = 0;
    double amount = 0;
    double brightness = 0;
    bool isIdentity() const { return amount <= 0 && brightness == 0; }
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    enum class Kind : std::uint8_t { Shape, Bitmap, Text, Container };

    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    // --- placement -------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    double x() const { return x_; }
    double y() const { return y_; }
    // Every setter below that changes what is drawn tells the display list, so the next
    // frame redraws the area; setting the value the node already has changes nothing.
    void setX(double v) { setPosition(v, y_); }
    void setY(double v) { setPosition(x_, v); }
    void setPosition(double px, double py);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { setScales(v, scaleY_); }
    void setScaleY(double v) { setScales(scaleX_, v); }
    void setScale(double v) { setScales(v, v); }
    double rotation() const { return rotation_; }  // degrees, clockwise
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Width and height of the bounds in the parent's space; setting them changes the scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // --- look ------------------------------------------------------------------------
    const ColorTint& tint() const { return tint_; }
    void setTint(std::uint32_t rgb, double amount) { setLook(ColorTint{rgb, amount, tint_.brightness}); }
    void setBrightness(double b) { setLook(ColorTint{tint_.rgb, tint_.amount, b < -1 ? -1 : (b > 1 ? 1 : b)}); }
    void clearTint() { setLook(ColorTint{}); }
    // Only the area the mask draws shows (and takes pointer hits). The mask is drawn at its
    // own place in the tree if it has one, in the masked object's parent space otherwise;
    // it is never shown itself.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return !maskedNodes_.empty(); }

    // --- pointer ---------------------------------------------------------------------
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // Shapes and bitmaps never receive pointer events themselves: a hit on them goes to the
    // container that holds them, as in the usual display lists.
    bool interactive() const { return kind_ == Kind::Text || kind_ == Kind::Container; }

    // --- tree ------------------------------------------------------------------------
    std::shared_ptr<DisplayObjectContainer> parent() const { return parent_.lock(); }
    DisplayObjectContainer* parentRaw() const { return parentRaw_; }
    // The top of this node's tree (itself when it has no parent).
    std::shared_ptr<DisplayObject> root();
    // The stage this node is shown on, or null when it is not attached to one.
    Stage* stage() const;
    // Attached, through its parents, to a stage.
    bool onStage() const { return stage() != nullptr; }
    void removeFromParent();
    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }

    // --- coordinates -----------------------------------------------------------------
    Matrix localMatrix() const;
    // From this node's space to the stage's (or the top node's) space.
    Matrix globalMatrix() const;
    Point localToGlobal(Point p) const { return globalMatrix().apply(p); }
    Point globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }
    // The pointer's last position in this node's space (0, 0 when off the stage).
    double mouseX() const;
    double mouseY() const;
    // Bounds of this node and its children in the space of `space` (null: the stage's).
    Rect getBounds(const DisplayObject* space) const;
    // Bounds in this node's own space, children included.
    virtual Rect localBounds() const;
    // Bounds of what the node itself draws (its shape, picture or text box), own space.
    virtual Rect contentBounds() const { return Rect{}; }
    // True when the node's own drawing covers the local point (children not included).
    virtual bool contentHit(Point local) const;
    // Stage point inside the bounds; with shapeFlag, inside the drawn shape of this node or
    // a visible child.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // --- events ----------------------------------------------------------------------
    ListenerId addEventListener(std::string type, EventListener listener);
    void removeEventListener(ListenerId id);
    void removeEventListeners(std::string_view type);
    bool hasEventListener(std::string_view type) const;
    // Runs the listeners of this node and, for bubbling events, of its parents in turn.
    // Sets target (when empty) and currentTarget. False when a listener called preventDefault.
    bool dispatchEvent(Event& event);
    // Runs the listeners of this node only.
    void runListeners(Event& event);

    // Events that go to every listening node whether or not it is on a stage (frame,
    // activate, deactivate). Nodes added or removed during a broadcast are handled safely:
    // a node that starts listening waits for the next broadcast, a removed listener that has
    // not run yet does not run.
    static void broadcast(Event& event);
    static bool isBroadcastType(std::string_view type);

    // --- what the stage asks of the object under the pointer or with the focus ----------
    // Objects that take the keyboard focus when pressed (input text fields).
    virtual bool focusable() const { return false; }
    // Run after the listeners, unless one of them called preventDefault.
    virtual void defaultKeyDown(Event&) {}
    virtual void defaultTextInput(Event&) {}
    virtual void defaultPointerDown(Event&) {}
    virtual void defaultClick(Event&) {}
    virtual void focusChanged(bool /*hasFocus*/) {}

    // --- what the last frame drew (kept up to date by the damage tracker) ---------------
    // Stage pixels that the node's own drawing, and its whole subtree, covered when the
    // changes were last collected; empty where nothing was drawn.
    const Rect& paintedArea() const { return painted_; }
    const Rect& paintedTreeArea() const { return paintedTree_; }
    // Whether something here or below changed since the changes were last collected.
    bool hasChanges() const { return changes_ != 0; }

protected:
    // Set by the stage: the top of a shown tree.
    void markAsStage() { isStage_ = true; }
    // The node's own drawing changed (its shape, picture or text).
    void contentChanged() { markChanged(kContentChange); }
    // Placement, visibility, alpha, tint or mask changed: all of the subtree is affected.
    void placementChanged() { markChanged(kPlacementChange); }

private:
    friend class DisplayObjectContainer;
    friend class DamageTracker;
    friend class Graphics;
    static constexpr std::uint8_t kPlacementChange = 1, kContentChange = 2, kChangeBelow = 4;
    void markChanged(std::uint8_t what);
    void setScales(double sx, double sy);
    void setLook(const ColorTint& tint);
    struct Listener {
        ListenerId id;
        std::string type;
        EventListener callback;
    };

    Kind kind_;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    double cos_ = 1, sin_ = 0;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    ColorTint tint_;
    std::shared_ptr<DisplayObject> mask_;
    std::vector<DisplayObject*> maskedNodes_;  // the nodes this one masks
    std::uint8_t changes_ = 0;
    Rect painted_;
    Rect paintedTree_;
    std::weak_ptr<DisplayObjectContainer> parent_;
    DisplayObjectContainer* parentRaw_ = nullptr;
    std::vector<Listener> listeners_;
    bool inBroadcastList_ = false;
    bool isStage_ = false;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
