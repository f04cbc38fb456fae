// The pieces the notice windows are drawn from: the dimmed full-screen back, the panel,
// a message field and a labelled button (with its label field `txt`), plus the screen
// fitting the windows stretch their back by once fitting has ended.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace app::notices {

inline constexpr double kStageWidth = 1088;
inline constexpr double kStageHeight = 640;

struct Fitting {
    bool nuMaiFacResize = false;
    double offSetX = 0, offSetY = 0;
};

// A button: a face, a centred label `txt`, and a click action that can be replaced.
class NoticeButton : public platform::Sprite {
public:
    static std::shared_ptr<NoticeButton> create(std::string_view name, double width, double height);
    void setLabel(std::string_view text);
    std::string label() const { return txt->text(); }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // Drops the click action (the button stays, doing nothing).
    void clearAction() { action_ = nullptr; }
    bool hasAction() const { return static_cast<bool>(action_); }
    // What a click does (also for tests that press the button by hand).
    void press() {
        if (action_) action_();
    }

    platform::TextFieldPtr txt;

private:
    std::function<void()> action_;
};
using NoticeButtonPtr = std::shared_ptr<NoticeButton>;

// The round close cross.
NoticeButtonPtr makeCloseButton(std::string_view name);
// The dimmed back over the design stage; stretched over the margins by stretchBack.
platform::SpritePtr makeBack();
void stretchBack(platform::DisplayObject& back, const Fitting& fit);
// The panel the content sits on.
platform::SpritePtr makePanel(double width, double height);
// A centred, wrapping message field (HTML).
platform::TextFieldPtr makeMessageField(std::string_view name, double width, double height, double size);

}  // namespace app::notices
