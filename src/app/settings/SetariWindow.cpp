#include "app/settings/SetariWindow.h"

#include "app/MouseEventClass.h"
#include "app/Scene.h"
#include "app/SoundEffects.h"

namespace app {

namespace {
// The popup's place under the settings button in the top-right corner.
constexpr double kX = 800, kY = 70, kW = 270, kH = 210;
constexpr double kButtonW = 230, kButtonH = 52;
}  // namespace

std::shared_ptr<SetariWindow> SetariWindow::create(WindowKit& kit) {
    return built(new SetariWindow(kit));
}

// A second popup may stand over a first one; each closes on its own.
std::shared_ptr<SetariWindow> SetariWindow::open(WindowKit& kit) {
    auto popup = create(kit);
    kit.scene().windows.settings.set(popup);
    kit.scene().addChild(popup);
    popup->initIt();
    return popup;
}

void SetariWindow::build() {
    setName("settings");
    notices::addPanel(*this, kX, kY, kW, kH);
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

void SetariWindow::label(notices::NoticeButton& button, int textIndex, bool on) {
    button.setLabel(lang(textIndex) + (on ? " ON" : " OFF"));
    button.setAlpha(on ? 1.0 : 0.5);
}

void SetariWindow::clickAndShake() {
    kit().sounds().playSound1();
    kit().sounds().vibrate1();
}

void SetariWindow::initIt() {
    // It belongs to the top-right corner, like the settings button: at once, fitted or not.
    ScreenOffsets fit = kit().screen();
    setPosition(x() + fit.offSetX, y() - fit.offSetY);
    ico->gotoAndStop(2);
    if (MouseEventClass* registry = kit().mouseUp()) {
        auto me = self();
        registry->registerMouseUp(bx, me, "killIt");
        registry->registerMouseUp(b1, me, "soundFunc");
        registry->registerMouseUp(b2, me, "vibrateFunc");
    }
    const auto& flags = kit().state().flags;
    label(*b2, 356, flags.vibrateAllow);
    label(*b1, 355, flags.sndAllow);
    clickAndShake();
}

// A switch turned: the scene's flag, its store key at once, its button's label.
void SetariWindow::toggle(bool& flag, const char* key, notices::NoticeButton& button, int textIndex) {
    flag = !flag;
    kit().writeKey(key, flag);
    label(button, textIndex, flag);
}

void SetariWindow::soundFunc() {
    toggle(kit().state().flags.sndAllow, "snd", *b1, 355);
    kit().scene().showSoundSwitch();
    kit().sounds().playSound1();
}

void SetariWindow::vibrateFunc() {
    toggle(kit().state().flags.vibrateAllow, "vibrate", *b2, 356);
    kit().sounds().vibrate1();
}

void SetariWindow::killIt() { kit().slideOut(self()); }

bool SetariWindow::invoke(std::string_view name, const platform::Value& args) {
    if (name == "initIt") initIt();
    else if (name == "soundFunc") soundFunc();
    else if (name == "vibrateFunc") vibrateFunc();
    else if (name == "killIt") killIt();
    else return Window::invoke(name, args);
    return true;
}

}  // namespace app
