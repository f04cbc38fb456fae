/*
 * Builds the buy-in window once with empty labels, then fills it for each opening. The flow is
 * create, which builds the parts, then initWindow, which turns the table's limits into bounds and
 * hands them to the slider. From there the slider holds the chosen amount; the window only reads
 * it back when the player continues, and both buttons pass their tap on to the host.
 */
#include "table/screen/ChipsWindow.h"

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/Value.h"

namespace table {

namespace theme = app::ui::theme;

namespace {
constexpr double kX = 284, kY = 150, kWidth = 520, kHeight = 320;
}

std::shared_ptr<ChipsWindow> ChipsWindow::create(app::WindowKit& kit, BuyInHost& host) {
    return built(new ChipsWindow(kit, host));
}

void ChipsWindow::build() {
    setName("chipsWin");
    back = app::notices::makeBack();
    addChild(back);
    app::notices::addPanel(*this, kX, kY, kWidth, kHeight);
    txt = app::notices::makeMessageField("txt", kWidth - 60, 64, 20);
    txt->setPosition(kX + 30, kY + 22);
    addChild(txt);
    barWin = BarWindow::create();
    // Track and knob are centred as one width, and the two amount labels start and end on the same
    // edges, so they stand under the slider's ends.
    const double barX = kX + (kWidth - (BuyInBar::kTrack + BarWindow::kKnobWidth)) / 2;
    barWin->setPosition(barX, kY + 100);
    addChild(barWin);
    txt2 = app::ui::makeLabel("", 160, {.size = 15, .color = theme::kText});
    txt3 = app::ui::makeLabel("", 160, {.size = 15, .color = theme::kText, .align = platform::TextAlign::Right});
    txt2->setName("txt2");
    txt3->setName("txt3");
    txt2->setPosition(barX, kY + 164);
    txt3->setPosition(barX + BuyInBar::kTrack + BarWindow::kKnobWidth - 160, kY + 164);
    addChild(txt2);
    addChild(txt3);
    b1 = app::notices::NoticeButton::create("b1", 200, 56);
    b2 = app::notices::NoticeButton::create("b2", 200, 56);
    b1->setPosition(kX + kWidth / 2 + 10, kY + kHeight - 82);
    b2->setPosition(kX + kWidth / 2 - 210, kY + kHeight - 82);
    // The amount is read at the tap, not when the action is set, so the host gets the slider's
    // latest text.
    b1->setAction([this] { host_.continueBuyIn(barWin->state().text()); });
    b2->setAction([this] { host_.closeBuyIn(); });
    addChild(b1);
    addChild(b2);
}

void ChipsWindow::initWindow(const BuyInLimits& limits) {
    txt->setText(lang(89));
    b2->setLabel(lang(19));
    b1->setLabel(lang(169));
    const BuyInBounds bounds = buyInBounds(limits);
    minCRED = bounds.min;
    maxCRED = bounds.max;
    aducChips = bounds.suggestion;
    txt2->setText(platform::numberToText(minCRED));
    txt3->setText(platform::numberToText(maxCRED));
    // The slider takes the suggestion first, then the maximum, then the minimum.
    barWin->initWindow(aducChips, maxCRED, minCRED);
}

void ChipsWindow::reArrangeItems(const app::ScreenOffsets& fit) { app::notices::stretchBack(*back, fit); }

}  // namespace table
