#include "app/notices/WinNotice.h"

namespace app {

namespace {
constexpr double kPanelX = 344, kPanelY = 150, kPanelW = 400, kPanelH = 300;
}

std::shared_ptr<WinNotice> WinNotice::create(Host host) {
    std::shared_ptr<WinNotice> w(new WinNotice(std::move(host)));
    w->build();
    return w;
}

void WinNotice::build() {
    setName("wn");
    auto panel = notices::makePanel(kPanelW, kPanelH);
    panel->setPosition(kPanelX, kPanelY);
    addChild(panel);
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
    if (!count_) count_.emplace(numberu2, sndAllow);
    count_->numberu = numberu;
    auto step = count_->calc(t4->y());
    numberu = count_->numberu;
    if (step.playCoin && host_.playSound4) host_.playSound4();
    t4->setText(step.text);
    t4->setY(step.y);
    platform::TextFormat f;
    f.size = step.size;
    t4->setTextFormat(f);
    if (step.finished && host_.stopInterval) host_.stopInterval(kCountSlot);
}

void WinNotice::b1f() {
    if (host_.adTimeAllowed) host_.adTimeAllowed();
    hidethis();
}

void WinNotice::hidethis() {
    if (host_.stopInterval) {
        host_.stopInterval(kHideSlot);
        host_.stopInterval(kCountSlot);
    }
    if (host_.animateWindowGone) host_.animateWindowGone(self());
    else removeFromParent();
}

bool WinNotice::invoke(std::string_view name, const platform::Value&) {
    if (name == "calc") calc();
    else if (name == "hidethis") hidethis();
    else if (name == "b1f") b1f();
    else {
        platform::reportUnknownMethod("winnotice", name);
        return false;
    }
    return true;
}

WinNoticePtr openPrizeNotice(platform::DisplayObjectPtr& wn, platform::DisplayObjectContainer& scene, double amount,
                             bool sndAllow, const std::string& text, const std::function<WinNoticePtr()>& make,
                             const std::function<void(const platform::DisplayObjectPtr&)>& animateWindow) {
    if (wn && scene.contains(wn)) wn->removeFromParent();
    auto w = make();
    wn = w;
    scene.addChild(w);
    if (animateWindow) animateWindow(w);
    w->numberu2 = amount;
    w->sndAllow = sndAllow;
    w->txt->setText(text);
    if (w->host_.startInterval) {
        w->host_.startInterval(WinNotice::kHideSlot, w, "hidethis", WinNotice::kHideAfterMs);
        w->host_.startInterval(WinNotice::kCountSlot, w, "calc", WinNotice::kCountStepMs);
    }
    return w;
}

}  // namespace app
