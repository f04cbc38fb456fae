// The pieces the notice windows are built from, over the shared drawing helpers: the
// blocking dimmed back (stretched over the screen margins once fitting has ended), the
// panel, a message field, and a labelled button whose label field is `txt` and whose click
// action can be replaced or dropped.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/windows/Window.h"
#include "app/ui/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace app::notices {

using Fitting = ScreenOffsets;

class NoticeButton : public ui::Button {
public:
    static std::shared_ptr<NoticeButton> create(std::string_view name, double width, double height);
    // Server labels can be long: the label shrinks until it fits the face.
    void setLabel(std::string_view text);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // Drops the click action (the button stays, doing nothing).
    void clearAction() { action_ = nullptr; }
    bool hasAction() const { return static_cast<bool>(action_); }
    // What a click does (also for tests that press the button by hand).
    void press() {
        if (action_) action_();
    }

    platform::TextFieldPtr txt;  // the label

private:
    NoticeButton(double width, double height) : ui::Button(width, height) {}
    std::function<void()> action_;
};
using NoticeButtonPtr = std::shared_ptr<NoticeButton>;
using CloseButtonPtr = std::shared_ptr<ui::CloseButton>;

inline constexpr double kStageWidth = kDesignWidth;
inline constexpr double kStageHeight = kDesignHeight;

// The blocking dimmed back over the design stage, named "back".
platform::SpritePtr makeBack();
void stretchBack(platform::DisplayObject& back, const Fitting& fit);
platform::SpritePtr makePanel(double width, double height);
// A panel of the size added to a window at x, y.
platform::SpritePtr addPanel(platform::DisplayObjectContainer& window, double x, double y, double width, double height);
// A centred, wrapping message field (HTML), white on the panel.
platform::TextFieldPtr makeMessageField(std::string_view name, double width, double height, double size);
// The close cross, named.
CloseButtonPtr makeCloseButton(std::string_view name, std::function<void()> onClick = {});

}  // namespace app::notices
