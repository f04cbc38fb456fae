/*
 * Shows a waiting text and runs a countdown that ends by sliding the window out. The caller writes
 * both lines with setTexts and may then call startCount, which switches the picture and starts a
 * repeating timer. From then on each tick lowers the remaining time and rewrites the second line,
 * so a second text set during a count lasts only until the next tick. Both ways out, the last tick
 * and kill, stop the timer first.
 */
#include "table/screen/StartingWindow.h"

#include "app/Scene.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "platform/Value.h"

namespace table {

namespace theme = app::ui::theme;

namespace {
constexpr double kX = 354, kY = 140, kWidth = 380, kHeight = 104;
}

StartingWindow::StartingWindow(app::WindowKit& kit) : app::Window(kit), timer_(kit.scene().env().timers) {}

std::shared_ptr<StartingWindow> StartingWindow::create(app::WindowKit& kit) { return built(new StartingWindow(kit)); }

void StartingWindow::build() {
    setName("startingWin");
    setMouseChildren(false);
    setMouseEnabled(false);  // the table below stays usable: the overlay only tells
    auto panel = app::ui::makePanel(kWidth, kHeight);
    panel->setPosition(kX, kY);
    panel->setAlpha(0.94);
    addChild(panel);
    arrow = std::make_shared<platform::Sprite>();
    arrow->setName("arrow");
    arrow->setPosition(kX + 44, kY + kHeight / 2);
    addChild(arrow);
    txt = app::ui::makeHtmlLabel("", kWidth - 100, 52, {.size = 16, .color = theme::kText, .bold = true,
                                                         .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setPosition(kX + 84, kY + 14);
    addChild(txt);
    txt2 = app::ui::makeLabel("", kWidth - 100, {.size = 26, .color = theme::kButtonTop, .bold = true,
                                                 .align = platform::TextAlign::Center});
    txt2->setName("txt2");
    txt2->setPosition(kX + 84, kY + 58);
    addChild(txt2);
    setArrow(kTextOnly);
}

// The arrow's two pictures: a clock while it counts, a resting hourglass while it only tells.
void StartingWindow::setArrow(int state) {
    // The state starts at 0, which is neither picture, so the first call from build still draws;
    // asking again for the current state redraws nothing.
    if (state == arrowState_) return;
    arrowState_ = state;
    auto& g = arrow->graphics();
    g.clear();
    g.lineStyle(3, theme::kButtonTop);
    g.beginFill(0x000000, 0.35);
    g.drawCircle(0, 0, 26);
    g.endFill();
    if (state == kCounting) {
        g.moveTo(0, 0);
        g.lineTo(0, -17);
        g.moveTo(0, 0);
        g.lineTo(12, 6);
    } else {
        g.moveTo(-10, -14);
        g.lineTo(10, -14);
        g.lineTo(-10, 14);
        g.lineTo(10, 14);
        g.lineTo(-10, -14);
    }
    g.clearLineStyle();
}

void StartingWindow::setTexts(const std::string& first, const std::string& second) {
    txt->setHtmlText(first);
    txt2->setText(second);
}

void StartingWindow::startCount(double seconds) {
    // Nothing is written to the second line here: the starting number shows only if setTexts put
    // it there, and the first tick comes a second later.
    left_ = seconds;
    setArrow(kCounting);
    // The window owns the timer, so a shared pointer in the callback would let the window keep
    // itself alive.
    std::weak_ptr<StartingWindow> weak = std::static_pointer_cast<StartingWindow>(self());
    timer_.every(kTickMs, [weak] {
        if (auto me = weak.lock()) me->tick();
    });
}

void StartingWindow::tick() {
    // A count of 3 shows 2s, 1s and 0s on the first three ticks; the fourth finds 0 left and
    // slides the window out, so 0s stays readable for a second.
    if (left_ > 0) {
        left_ -= 1;
        txt2->setText(platform::numberToText(left_) + "s");
        return;
    }
    timer_.stop();
    kit().slideOut(self());
}

void StartingWindow::kill() {
    timer_.stop();
    removeFromParent();
}

}  // namespace table
