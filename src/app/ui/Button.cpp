/*
 * Draws push buttons and turns pointer events into a pressed look and a click call. Each create()
 * constructs, then builds, then sets label or icon and handler, since those need the built parts.
 * A press adds a temporary mouse-up listener to the stage, and release() removes it wherever the
 * pointer comes up. Variants replace drawFace and share the rest.
 */
#include "app/ui/Button.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/display/Stage.h"

namespace app::ui {

namespace events = platform::events;

std::shared_ptr<Button> Button::create(std::string_view label, double width, double height, Handler onClick) {
    std::shared_ptr<Button> b(new Button(width, height));
    b->build();
    b->setLabel(label);
    b->setOnClick(std::move(onClick));
    return b;
}

// The stage listener holds a raw `this`, so a button destroyed while pressed must take it off or
// the next mouse-up would call into freed memory.
Button::~Button() {
    if (auto s = releaseOn_.lock(); s && releaseListener_) s->removeEventListener(releaseListener_);
}

// Kept out of the constructor because it calls the virtual drawFace, which would not reach a
// derived class's version from there.
void Button::build() {
    face_ = std::make_shared<platform::Shape>();
    addChild(face_);
    label_ = makeLabel("", w_, {.size = h_ * 0.42, .color = theme::kButtonText, .bold = true,
                                .align = platform::TextAlign::Center});
    addChild(label_);
    // The button is the target of every tap on it, label included.
    setMouseChildren(false);
    drawFace(face_->graphics(), false);

    addEventListener(events::kMouseDown, [this](platform::Event&) {
        if (!enabled_) return;
        setPressed(true);
        // The release may happen anywhere: the stage hears it.
        if (platform::Stage* st = stage(); st && !releaseListener_) {
            auto s = st->self();
            releaseOn_ = s;
            releaseListener_ = s->addEventListener(events::kMouseUp, [this](platform::Event&) { release(); });
        }
    });
    addEventListener(events::kMouseUp, [this](platform::Event&) { release(); });
    addEventListener(events::kClick, [this](platform::Event&) {
        if (enabled_ && onClick_) onClick_();
    });
}

// May run twice for one release, from the button's own listener and the stage's; the second run
// finds nothing pressed and no listener, and changes nothing.
void Button::release() {
    setPressed(false);
    if (auto s = releaseOn_.lock(); s && releaseListener_) s->removeEventListener(releaseListener_);
    releaseListener_ = 0;
    releaseOn_.reset();
}

void Button::setLabel(std::string_view text) {
    if (!label_) return;
    label_->setText(text);
    // Centred by the label's measured height, so it is redone for each text: height 56 with a
    // label of 28 gives y 14, plus the offset while pressed.
    label_->setY((h_ - label_->height()) / 2 + (pressed_ ? theme::kButtonPressedOffset : 0));
}

void Button::setIcon(Icon icon, double size) {
    if (icon_) icon_->removeFromParent();
    // An iconColour_ of 0 means no colour of its own, so the button text colour is used.
    icon_ = makeIcon(icon, size, iconColour_ ? iconColour_ : theme::kButtonText);
    icon_->setPosition((w_ - size) / 2, (h_ - size) / 2 + (pressed_ ? theme::kButtonPressedOffset : 0));
    addChild(icon_);
}

void Button::setPressed(bool on) {
    // The icon moves by a relative step, so repeating the same state would push it further each
    // time.
    if (pressed_ == on) return;
    pressed_ = on;
    drawFace(face_->graphics(), on);
    const double dy = on ? theme::kButtonPressedOffset : -theme::kButtonPressedOffset;
    if (label_) label_->setY((h_ - label_->height()) / 2 + (on ? theme::kButtonPressedOffset : 0));
    if (icon_) icon_->setY(icon_->y() + dy);
}

void Button::setEnabled(bool on) {
    enabled_ = on;
    setAlpha(on ? 1.0 : 0.5);
    // A disabled button ignores new presses, so one already held is drawn raised now.
    if (!on) setPressed(false);
}

void Button::drawFace(platform::Graphics& g, bool pressed) const {
    g.clear();
    double dy = pressed ? theme::kButtonPressedOffset : 0;
    g.lineStyle(2, theme::kButtonRim);
    g.beginVerticalGradientFill(pressed ? theme::kButtonPressedTop : theme::kButtonTop,
                                pressed ? theme::kButtonPressedBottom : theme::kButtonBottom, dy, h_);
    g.drawRoundRect(0, dy, w_, h_, theme::kButtonCorner * 2);
    g.endFill();
}

CloseButton::CloseButton() : Button(theme::kCloseSize, theme::kCloseSize) {}

std::shared_ptr<CloseButton> CloseButton::create(Handler onClick) {
    std::shared_ptr<CloseButton> b(new CloseButton());
    b->build();
    b->setName("closeBut");
    b->setOnClick(std::move(onClick));
    return b;
}

void CloseButton::drawFace(platform::Graphics& g, bool pressed) const {
    g.clear();
    double r = w_ / 2;
    g.lineStyle(2, theme::kCloseRim);
    g.beginFill(theme::kCloseFill, pressed ? 0.7 : 1.0);
    // The radius is 1 short of the edge so that the rim, 2 wide and centred on the circle, stays
    // inside the square.
    g.drawCircle(r, r, r - 1);
    g.endFill();
    // Half the cross's extent: for a width of 40, r is 20 and a is 9, so the strokes run from 11
    // to 29.
    double a = r * 0.45;
    g.lineStyle(4, theme::kCloseRim);
    g.moveTo(r - a, r - a);
    g.lineTo(r + a, r + a);
    g.moveTo(r + a, r - a);
    g.lineTo(r - a, r + a);
}

// Set before build() and showIcon(), as setIcon reads the colour when it makes the icon.
IconButton::IconButton(double size) : Button(size, size) { iconColour_ = theme::kButtonTop; }

std::shared_ptr<IconButton> IconButton::create(Icon icon, double size, Handler onClick) {
    std::shared_ptr<IconButton> b(new IconButton(size));
    b->build();
    b->showIcon(icon);
    b->setOnClick(std::move(onClick));
    return b;
}

// For a size of 50 the icon is 30, which setIcon centres with 10 on each side.
void IconButton::showIcon(Icon icon) { setIcon(icon, w_ * 0.6); }

void IconButton::drawFace(platform::Graphics& g, bool pressed) const {
    g.clear();
    // The whole square answers the pointer, not the disc alone: a corner is easy to miss.
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w_, h_);
    g.endFill();
    const double r = w_ / 2;
    g.lineStyle(2, theme::kPanelRim);
    g.beginFill(pressed ? theme::kFeltBar : theme::kPanelBottom, 0.9);
    // Only the disc moves down when pressed; the square that takes the pointer stays put.
    g.drawCircle(r, r + (pressed ? theme::kButtonPressedOffset : 0), r - 1);
    g.endFill();
}

}  // namespace app::ui
