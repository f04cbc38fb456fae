// The top of the shown tree: the window in pixels (one stage unit one pixel, never scaled),
// the keyboard focus, and the entry points where the runtime turns input into events:
// pointer down/up/click hit-tested to the top-most object, key and text events to the
// focused object, activate/deactivate and resize.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/display/DamageRegion.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height) : width_(width), height_(height) {
        setName("stage");
        markAsStage();
    }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Sets the size and dispatches a resize event on the stage when it changed.
    void resize(int width, int height);

    // The object that receives key and text events (null: the stage itself).
    DisplayObjectPtr focus() const { return focus_.lock(); }
    // Moves the focus, with focusOut on the old and focusIn on the new object.
    void setFocus(const DisplayObjectPtr& object);

    // The object a pointer at the stage point would reach: the top-most visible object whose
    // drawing covers it (alpha 0 counts, invisible and masked-out areas do not), passed up to
    // the nearest container or text that takes pointer events and past any container with
    // mouseChildren off. The stage itself when nothing else is hit.
    DisplayObjectPtr hitTarget(double x, double y);

    // Input from the window (or a test).
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    void pointerMove(double x, double y);
    // Escape and the back key code both arrive as one event with keyCode keys::kBack and
    // `back` set.
    void keyDown(int keyCode, std::uint32_t charCode = 0);
    void keyUp(int keyCode, std::uint32_t charCode = 0);
    void textInput(std::string_view utf8);
    // Window focus gained / lost (also minimised and restored): broadcast to all listeners.
    void activate();
    void deactivate();
    bool active() const { return active_; }

    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool pointerIsDown() const { return pointerDown_; }

    // Stage pixels to draw again that no node on the stage still stands for (what removed
    // nodes drew); the damage tracker takes them with the rest of the frame's changes.
    void addDamage(const Rect& area) { pendingDamage_.add(area); }
    DamageRegion takePendingDamage() { return std::exchange(pendingDamage_, DamageRegion{}); }

private:
    void dispatchPointer(const char* type, const DisplayObjectPtr& target, double x, double y);
    void dispatchKey(const char* type, int keyCode, std::uint32_t charCode);

    int width_;
    int height_;
    std::weak_ptr<DisplayObject> focus_;
    std::weak_ptr<DisplayObject> downTarget_;
    double mouseX_ = 0, mouseY_ = 0;
    bool pointerDown_ = false;
    bool active_ = true;
    DamageRegion pendingDamage_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform
