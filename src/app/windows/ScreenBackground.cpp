/*
 * Lays the felt and two edge bars into a container and later moves them to the screen's edges.
 * addTo must run before fit, which uses all three areas, and it adds the felt first so the bars
 * lie on top.
 */
#include "app/windows/ScreenBackground.h"

#include "app/ScreenFit.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/Window.h"

namespace app {

namespace theme = ui::theme;

void ScreenBackground::addTo(platform::DisplayObjectContainer& to, double bottomBarY) {
    bottomBarY_ = bottomBarY;
    back = ui::makeArea(kDesignWidth, kDesignHeight, theme::kFelt);
    back->setName("back");
    to.addChild(back);
    top = ui::makeArea(kDesignWidth, kTopBarHeight, theme::kFeltBar);
    top->setName("graph_up");
    to.addChild(top);
    bottom = ui::makeArea(kDesignWidth, kDesignHeight - bottomBarY, theme::kFeltBar);
    bottom->setName("graph_down");
    bottom->setY(bottomBarY);
    to.addChild(bottom);
}

void ScreenBackground::fit(const ScreenOffsets& fit) const {
    stretchBackground(*back, fit, 0, 0, kDesignWidth, kDesignHeight);
    if (!fit.nuMaiFacResize) return;
    // Both places are worked out from the layout, so repeated fits do not add up. With bottomBarY
    // 500 and offSetY 30 the bars go to -30 and 530.
    top->setY(-fit.offSetY);
    bottom->setY(bottomBarY_ + fit.offSetY);
}

}  // namespace app
