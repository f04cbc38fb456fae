/*
 * Builds the backdrop shared by the tournament windows and fits it to the screen. addTo must run
 * before reArrangeItems, which uses the background it creates, and before the window adds its own
 * parts, since later children are drawn on top. makeWell stands apart and leaves adding the well
 * to the caller.
 */
#include "lobby/tournaments/ScreenFrame.h"

#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/Window.h"

namespace lobby::tournaments {

namespace theme = app::ui::theme;

namespace {
constexpr double kTitleWidth = 760;
}  // namespace

void ScreenFrame::addTo(platform::Sprite& window, bool withBottomBar) {
    back_ = app::ui::makeArea(app::kDesignWidth, app::kDesignHeight, theme::kFelt);
    back_->setName("back");
    window.addChild(back_);
    topBar_ = app::ui::makeArea(app::kDesignWidth, kTopBarHeight, theme::kFeltBar);
    topBar_->setName("graph_up");
    window.addChild(topBar_);
    if (withBottomBar) {
        bottomBar = app::ui::makeArea(app::kDesignWidth, app::kDesignHeight - kBottomBarY, theme::kFeltBar);
        bottomBar->setName("graph_down");
        bottomBar->setY(kBottomBarY);
        window.addChild(bottomBar);
    }
    // The title lies on the top bar and moves with it.
    title = app::ui::makeLabel("", kTitleWidth, {.size = 26, .color = theme::kText, .bold = true,
                                                 .align = platform::TextAlign::Center});
    title->setName("txt");
    title->setPosition((app::kDesignWidth - kTitleWidth) / 2, 20);
    topBar_->addChild(title);
}

void ScreenFrame::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back_, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
    // Without this flag the bars keep their places and only the background is fitted. With it, an
    // offSetY of 30 puts the top bar at -30 and the bottom bar at 580, and the title follows as
    // the top bar's child.
    if (!fit.nuMaiFacResize) return;
    topBar_->setY(-fit.offSetY);
    if (bottomBar) bottomBar->setY(kBottomBarY + fit.offSetY);
}

platform::SpritePtr makeWell(double x, double y, double width, double height) {
    auto well = std::make_shared<platform::Sprite>();
    auto& g = well->graphics();
    g.lineStyle(theme::kPanelRimWidth, theme::kPanelRim);
    g.beginFill(theme::kFeltBar);
    // Drawn from the sprite's own origin, so that setPosition alone decides where the well stands.
    g.drawRoundRect(0, 0, width, height, theme::kPanelCorner);
    g.endFill();
    well->setPosition(x, y);
    return well;
}

}  // namespace lobby::tournaments
