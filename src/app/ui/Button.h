// Buttons in the house style: a rounded gold face with a centred label or icon that darkens
// and sinks while pressed, and a click handler. CloseButton is the round red cross every
// closable window puts in its top-right corner; IconButton the round dark button of the
// scene's corners that shows only an icon.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "app/ui/Icons.h"

namespace app::ui {

class Button : public platform::Sprite {
public:
    using Handler = std::function<void()>;
    static std::shared_ptr<Button> create(std::string_view label, double width, double height, Handler onClick = {});
    ~Button() override;

    void setLabel(std::string_view text);
    // A drawn icon `size` square in the middle of the face, replacing any; it sinks with it.
    void setIcon(Icon icon, double size);
    const platform::ShapePtr& iconShape() const { return icon_; }
    std::string label() const { return label_ ? label_->text() : std::string(); }
    const platform::TextFieldPtr& labelField() const { return label_; }
    void setOnClick(Handler h) { onClick_ = std::move(h); }
    // A disabled button shows dimmed and ignores taps.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    bool pressed() const { return pressed_; }
    double buttonWidth() const { return w_; }
    double buttonHeight() const { return h_; }

protected:
    Button(double width, double height) : w_(width), h_(height) {}
    void build();
    virtual void drawFace(platform::Graphics& g, bool pressed) const;
    void setPressed(bool on);

    double w_, h_;
    platform::ShapePtr face_;
    platform::TextFieldPtr label_;
    platform::ShapePtr icon_;
    std::uint32_t iconColour_ = 0;

private:
    void release();
    Handler onClick_;
    bool enabled_ = true;
    bool pressed_ = false;
    std::weak_ptr<platform::DisplayObject> releaseOn_;  // the stage that hears the release
    platform::ListenerId releaseListener_ = 0;
};

class CloseButton : public Button {
public:
    static std::shared_ptr<CloseButton> create(Handler onClick = {});

protected:
    CloseButton();
    void drawFace(platform::Graphics& g, bool pressed) const override;
};

class IconButton : public Button {
public:
    static std::shared_ptr<IconButton> create(Icon icon, double size, Handler onClick = {});
    // Shows another icon (the sound button's on and off).
    void showIcon(Icon icon);

protected:
    explicit IconButton(double size);
    void drawFace(platform::Graphics& g, bool pressed) const override;
};

}  // namespace app::ui
