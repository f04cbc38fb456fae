/*
 * Announces a prize whose amount climbs in timed steps. show() opens the window, sets target,
 * sound flag and text, then starts two slots that call back by name through invoke: one drives
 * calc until the count finishes, the other ends the notice. OK and the timeout both go through
 * hidethis, which stops both slots before sliding out.
 */
#include "app/notices/WinNotice.h"

#include "app/Scene.h"
#include "app/SoundEffects.h"
#include "app/Timers.h"

namespace app {

namespace {
constexpr double kPanelX = 344, kPanelY = 150, kPanelW = 400, kPanelH = 300;
}

std::shared_ptr<WinNotice> WinNotice::create(WindowKit& kit) {
    return built(new WinNotice(kit));
}

void WinNotice::build() {
    setName("wn");
    notices::addPanel(*this, kPanelX, kPanelY, kPanelW, kPanelH);
    txt = notices::makeMessageField("txt", kPanelW - 40, 80, 20);
    txt->setPosition(kPanelX + 20, kPanelY + 24);
    addChild(txt);
    t4 = notices::makeMessageField("t4", kPanelW - 40, 60, PrizeCountUp::kStartSize);
    t4->setWordWrap(false);
    platform::TextFormat gold;
    gold.color = 0xF2C65A;
    gold.bold = true;
    t4->setTextFormat(gold);
    t4->setPosition(kPanelX + 20, kPanelY + 120);
    addChild(t4);
    b1 = notices::NoticeButton::create("b1", 180, 52);
    b1->setLabel("OK");
    b1->setPosition(kPanelX + (kPanelW - 180) / 2, kPanelY + kPanelH - 52 - 24);
    std::weak_ptr<WinNotice> weak = std::static_pointer_cast<WinNotice>(self());
    b1->setAction([weak] {
        if (auto me = weak.lock()) me->b1f();
    });
    addChild(b1);
}

void WinNotice::calc() {
    // The counter is made on the first step and takes its target and sound flag then, so both must
    // be set before that; later changes to them don't reach it.
    if (!count_) count_.emplace(numberu2, sndAllow);
    // numberu is copied in and back out around the step, so a value set from outside between steps
    // is where the count goes on.
    count_->numberu = numberu;
    auto step = count_->calc(t4->y());
    numberu = count_->numberu;
    if (step.playCoin) kit().sounds().playSound4();
    t4->setText(step.text);
    t4->setY(step.y);
    platform::TextFormat f;
    f.size = step.size;
    t4->setTextFormat(f);
    if (step.finished) stopSlot(kCountSlot);
}

void WinNotice::stopSlot(int slot) {
    if (Timers* slots = kit().slots()) slots->stopInterval(slot);
}

// Only OK marks the ad time; the timeout calls hidethis directly.
void WinNotice::b1f() {
    kit().scene().markAdTime();
    hidethis();
}

void WinNotice::hidethis() {
    // Both slots repeat until stopped, so they must end here or they would go on calling a notice
    // that is leaving.
    stopSlot(kHideSlot);
    stopSlot(kCountSlot);
    kit().slideOut(self());
}

bool WinNotice::invoke(std::string_view name, const platform::Value& args) {
    if (name == "calc") calc();
    else if (name == "hidethis") hidethis();
    else if (name == "b1f") b1f();
    else return Window::invoke(name, args);
    return true;
}

WinNoticePtr WinNotice::show(WindowKit& kit, double amount, const std::string& text) {
    auto w = kit.open(kit.scene().windows.wn, create(kit), true);
    w->numberu2 = amount;
    w->sndAllow = kit.state().flags.sndAllow;
    w->txt->setText(text);
    // Without slots the notice neither counts up nor hides by itself; OK still closes it.
    if (Timers* slots = kit.slots()) {
        slots->startInterval(kHideSlot, w, "hidethis", {}, kHideAfterMs);
        slots->startInterval(kCountSlot, w, "calc", {}, kCountStepMs);
    }
    return w;
}

}  // namespace app
