/*
 * Builds a popup with two switches and keeps no switch state of its own: each press reads the
 * current value from the host, writes back the opposite and redraws the label. Creation makes the
 * children, initIt then places the popup and registers its buttons, and the registry later calls
 * the handlers by name through invoke. Host callbacks may be empty, in which case their step is
 * skipped or a default is used.
 */
#include "app/SetariWindow.h"

namespace app {

namespace {
// The popup's place under the settings button in the top-right corner.
constexpr double kX = 800, kY = 70, kW = 270, kH = 210;
constexpr double kButtonW = 230, kButtonH = 52;
}  // namespace

// The constructor is private, so every window comes from here with its children already built;
// initIt and the handlers dereference them without a check.
std::shared_ptr<SetariWindow> SetariWindow::create(Host host) {
    std::shared_ptr<SetariWindow> w(new SetariWindow(std::move(host)));
    w->build();
    return w;
}

void SetariWindow::build() {
    setName("settings");
    auto panel = notices::makePanel(kW, kH);
    panel->setPosition(kX, kY);
    addChild(panel);
    b1 = notices::NoticeButton::create("b1", kButtonW, kButtonH);
    b1->setPosition(kX + 20, kY + 50);
    addChild(b1);
    b2 = notices::NoticeButton::create("b2", kButtonW, kButtonH);
    b2->setPosition(kX + 20, kY + 124);
    addChild(b2);
    // The vibration icon: frame 1 plain, frame 2 the phone with its shake marks.
    ico = std::make_shared<platform::MovieClip>();
    ico->setName("ico");
    auto phone = [](bool marks) {
        auto s = std::make_shared<platform::Sprite>();
        auto& g = s->graphics();
        g.lineStyle(2, 0x2A1A00);
        g.drawRoundRect(8, 6, 14, 26, 4);
        if (marks) {
            g.moveTo(3, 12);
            g.lineTo(3, 26);
            g.moveTo(27, 12);
            g.lineTo(27, 26);
        }
        return s;
    };
    ico->addFrame({phone(false)});
    ico->addFrame({phone(true)});
    ico->setPosition(8, 8);
    ico->setMouseChildren(false);  // a release over the icon is a release over its button
    b2->addChild(ico);
    bx = notices::makeCloseButton("bx");
    bx->setPosition(kX + kW - 30, kY - 10);
    addChild(bx);
}

// State shows twice: in the suffix and in the opacity, half for off. Without a language callback
// only " ON" or " OFF" remains.
void SetariWindow::label(notices::NoticeButton& button, int textIndex, bool on) {
    std::string t = host_.lang ? host_.lang(textIndex) : std::string();
    button.setLabel(t + (on ? " ON" : " OFF"));
    button.setAlpha(on ? 1.0 : 0.5);
}

void SetariWindow::initIt() {
    // It belongs to the top-right corner, like the settings button: at once, fitted or not.
    notices::Fitting fit = host_.fitting ? host_.fitting() : notices::Fitting{};
    // The margins are added to the current position, so this runs once per window. With offSetX 96
    // and offSetY 0 the popup moves 96 units to the right.
    setPosition(x() + fit.offSetX, y() - fit.offSetY);
    ico->gotoAndStop(2);
    // The registry is held weakly; if it is gone, the popup still appears but its buttons are not
    // registered. The names given here must match those tested in invoke.
    if (auto registry = host_.mouseEvent.lock()) {
        auto me = self();
        registry->registerMouseUp(bx, me, "killIt");
        registry->registerMouseUp(b1, me, "soundFunc");
        registry->registerMouseUp(b2, me, "vibrateFunc");
    }
    label(*b2, 356, host_.vibrateAllow && host_.vibrateAllow());
    label(*b1, 355, host_.sndAllow && host_.sndAllow());
    if (host_.playSound1) host_.playSound1();
    if (host_.vibrate1) host_.vibrate1();
}

void SetariWindow::soundFunc() {
    // A missing getter counts as off, so the press then switches on.
    bool on = !(host_.sndAllow && host_.sndAllow());
    if (host_.setSndAllow) host_.setSndAllow(on);
    label(*b1, 355, on);
    if (host_.playSound1) host_.playSound1();
}

void SetariWindow::vibrateFunc() {
    bool on = !(host_.vibrateAllow && host_.vibrateAllow());
    // The new value is stored before vibrate1 runs, so a callback that tests the switch already
    // sees it.
    if (host_.setVibrateAllow) host_.setVibrateAllow(on);
    label(*b2, 356, on);
    if (host_.vibrate1) host_.vibrate1();
}

void SetariWindow::killIt() {
    // With an animation callback, taking the window away is left to that callback; otherwise it
    // leaves its parent at once.
    if (host_.animateWindowGone) host_.animateWindowGone(self());
    else removeFromParent();
}

bool SetariWindow::invoke(std::string_view name, const platform::Value&) {
    if (name == "initIt") initIt();
    else if (name == "soundFunc") soundFunc();
    else if (name == "vibrateFunc") vibrateFunc();
    else if (name == "killIt") killIt();
    else {
        platform::reportUnknownMethod("setariWindow", name);
        return false;
    }
    return true;
}

}  // namespace app
