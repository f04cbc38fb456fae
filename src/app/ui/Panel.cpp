/*
 * Builds the filled backgrounds that other parts are laid on, each drawn from 0, 0 in its own
 * sprite, so callers place it by moving the sprite.
 */
#include "app/ui/Panel.h"

#include "app/ui/Theme.h"

namespace app::ui {

void drawPanel(platform::Graphics& g, double width, double height) {
    g.clear();
    g.lineStyle(theme::kPanelRimWidth, theme::kPanelRim);
    // The gradient runs over the full height, so it reaches the bottom colour at the lower edge
    // for any panel size.
    g.beginVerticalGradientFill(theme::kPanelTop, theme::kPanelBottom, 0, height);
    // The corner is doubled here but not in makeWell: a panel passes 36 and a well 18, so a well's
    // corners are tighter.
    g.drawRoundRect(0, 0, width, height, theme::kPanelCorner * 2);
    g.endFill();
}

platform::SpritePtr makePanel(double width, double height) {
    auto s = std::make_shared<platform::Sprite>();
    drawPanel(s->graphics(), width, height);
    return s;
}

platform::SpritePtr makeArea(double width, double height, std::uint32_t rgb) {
    auto s = std::make_shared<platform::Sprite>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, width, height);
    s->graphics().endFill();
    return s;
}

platform::SpritePtr makeWell(double width, double height) {
    auto s = std::make_shared<platform::Sprite>();
    auto& g = s->graphics();
    g.lineStyle(theme::kPanelRimWidth, theme::kPanelRim);
    g.beginFill(theme::kFeltBar);
    g.drawRoundRect(0, 0, width, height, theme::kPanelCorner);
    g.endFill();
    return s;
}

}  // namespace app::ui
