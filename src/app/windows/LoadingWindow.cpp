/*
 * Stacks the loading overlay from back to front: the blocker, the card, two texts and the spinner.
 * The parts above the blocker ignore the mouse, so a tap on the card still lands on the blocker,
 * which counts it and stops it there.
 */
#include "app/windows/LoadingWindow.h"

#include "app/Decorations.h"
#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"

namespace app {

std::shared_ptr<LoadingWindow> LoadingWindow::create(WindowKit& kit) {
    return built(new LoadingWindow(kit));
}

void LoadingWindow::build() {
    setName("loading");
    nobutton_ = ui::makeBlocker(kDesignWidth, kDesignHeight, ui::theme::kOverlayAlpha);
    nobutton_->setName("nobutton");
    // The handler holds a bare this; a shared pointer would make a cycle, since the window owns
    // the blocker and the blocker its listener.
    nobutton_->addEventListener(platform::events::kClick, [this](platform::Event& e) {
        ++taps_;
        e.stopPropagation();
    });
    addChild(nobutton_);

    auto card = ui::makePanel(260, 150);
    card->setName("card");
    card->setPosition((kDesignWidth - 260) / 2, (kDesignHeight - 150) / 2);
    card->setMouseEnabled(false);
    card->setMouseChildren(false);
    addChild(card);

    // The drawn texts of the overlay.
    txt_ = ui::makeLabel("Loading...", 260, {.size = 22, .bold = true, .align = platform::TextAlign::Center});
    txt_->setName("txt");
    // The texts are children of the window and not of the card, so the card's position is added by
    // hand; sharing its width of 260 centres them on it.
    txt_->setPosition(card->x(), card->y() + 14);
    addChild(txt_);
    txt2_ = ui::makeLabel("Please wait", 260, {.size = 15, .align = platform::TextAlign::Center});
    txt2_->setName("txt2");
    txt2_->setPosition(card->x(), card->y() + 112);
    addChild(txt2_);

    auto spinner = Spinner::create(22);
    spinner->setPosition(kDesignWidth / 2, card->y() + 80);
    spinner->setMouseEnabled(false);
    addChild(spinner);
}

void LoadingWindow::reArrangeItems(const ScreenOffsets& fit) {
    // From the laid-out place and size, so a second run does not stretch it twice.
    stretchBackground(*nobutton_, fit, 0, 0, kDesignWidth, kDesignHeight);
}

}  // namespace app
