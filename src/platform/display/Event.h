// Events of the display list: pointer, key, text, focus, frame, lifecycle and link events.
// Bubbling events travel from the target up through its parents; `target` is the object
// hit, `currentTarget` the object whose listener runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class DisplayObject;
class DisplayObjectContainer;

namespace events {
inline constexpr const char* kEnterFrame = "enterFrame";
inline constexpr const char* kMouseDown = "mouseDown";
inline constexpr const char* kMouseUp = "mouseUp";
inline constexpr const char* kClick = "click";
inline constexpr const char* kMouseMove = "mouseMove";
inline constexpr const char* kKeyDown = "keyDown";
inline constexpr const char* kKeyUp = "keyUp";
inline constexpr const char* kTextInput = "textInput";
inline constexpr const char* kChange = "change";
inline constexpr const char* kFocusIn = "focusIn";
inline constexpr const char* kFocusOut = "focusOut";
inline constexpr const char* kActivate = "activate";
inline constexpr const char* kDeactivate = "deactivate";
inline constexpr const char* kResize = "resize";
inline constexpr const char* kLink = "link";
}  // namespace events

// Key codes that the platform delivers (the usual desktop codes for letters, digits and
// control keys; Escape and the Android back key both arrive as kBack with `back` set).
namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kDelete = 46;
inline constexpr int kBack = 16777238;
}  // namespace keys

struct Event {
    Event() = default;
    Event(std::string eventType, bool doesBubble) : type(std::move(eventType)), bubbles(doesBubble) {}

    std::string type;
    bool bubbles = false;
    std::shared_ptr<DisplayObject> target;         // the object the event is about (the object hit)
    std::shared_ptr<DisplayObject> currentTarget;  // the object whose listener runs now

    // Pointer events: stage and target-local coordinates.
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;
    // Key events.
    int keyCode = 0;
    std::uint32_t charCode = 0;
    bool back = false;  // Escape or the device back key
    // Text input (the typed text), link events (the text after "event:", or the address).
    std::string text;
    // Resize events: the new stage size.
    int width = 0, height = 0;

    void stopPropagation() { propagationStopped = true; }
    void preventDefault() { defaultPrevented = true; }
    bool propagationStopped = false;
    bool defaultPrevented = false;

    // The parent of the target (null when the target is gone or at the root).
    std::shared_ptr<DisplayObjectContainer> targetParent() const;
};

}  // namespace platform
