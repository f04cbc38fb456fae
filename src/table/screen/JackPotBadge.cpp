/*
 * Draws a rounded badge with a fixed title and an amount field that stays empty until showAmount
 * first writes it, and passes a click on to the callback given at creation.
 */
#include "table/screen/JackPotBadge.h"

#include "app/ShortAmount.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/display/Event.h"

namespace table {

namespace theme = app::ui::theme;

std::shared_ptr<JackPotBadge> JackPotBadge::create(std::function<void()> onClick) {
    auto b = std::make_shared<JackPotBadge>();
    b->setName("jackPOT");
    // With its children out of mouse handling, a tap on either label counts as a tap on the badge
    // itself.
    b->setMouseChildren(false);
    auto& g = b->graphics();
    g.lineStyle(2, theme::kButtonRim);
    g.beginVerticalGradientFill(0x2A1A00, 0x120B00, 0, kHeight);
    g.drawRoundRect(0, 0, kWidth, kHeight, kHeight);
    g.endFill();
    // The inner line runs 3 inside the rim on each side, 144 by 40 within 150 by 46.
    g.lineStyle(1, theme::kButtonTop, 0.7);
    g.drawRoundRect(3, 3, kWidth - 6, kHeight - 6, kHeight - 6);
    g.clearLineStyle();
    auto title = app::ui::makeLabel("JACKPOT", kWidth, {.size = 10, .color = theme::kButtonTop, .bold = true,
                                                         .align = platform::TextAlign::Center});
    title->setY(3);
    b->addChild(title);
    b->txt = app::ui::makeLabel("", kWidth, {.size = 18, .color = 0xFFFFFF, .bold = true, .align = platform::TextAlign::Center});
    b->txt->setName("txt");
    b->txt->setY(16);
    b->addChild(b->txt);
    b->addEventListener(platform::events::kClick, [onClick = std::move(onClick)](platform::Event&) {
        // Calling an empty std::function would throw, so a badge made without a callback ignores
        // the tap.
        if (onClick) onClick();
    });
    return b;
}

void JackPotBadge::showAmount(double puncte) { txt->setText(app::shortAmount(puncte)); }

}  // namespace table
