/*
 * Shows a list of links inside a masked area, moves the text under the mask when an arrow is
 * pressed, and passes the number of a pressed link to the callback given at creation. build makes
 * the parts empty; the owner then fills the title and status directly and the list through
 * showList. offset_ holds the scroll position, and the text's y is set from it. A press does not
 * change the list by itself: the owner has to call showList again.
 */
#include "lobby/profile/BlockedListWindow.h"

#include <algorithm>
#include <charconv>

#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;
using app::kDesignHeight;
using app::kDesignWidth;

constexpr double kAreaX = 160, kAreaY = 110, kAreaW = kDesignWidth - 2 * kAreaX, kAreaH = 400;
constexpr double kArrowSize = 48;
constexpr double kLeading = 14;

}  // namespace

std::shared_ptr<BlockedListWindow> BlockedListWindow::create(app::WindowKit& kit, std::function<void(int)> unblock) {
    // make_shared could not reach the private constructor, hence the plain new, handed straight to
    // built.
    return built(new BlockedListWindow(kit, std::move(unblock)));
}

void BlockedListWindow::build() {
    setName("infoWin");
    back = app::ui::makePanel(kDesignWidth, kDesignHeight);
    back->setName("back");
    addChild(back);
    txt = app::ui::makeLabel("", kDesignWidth, {.size = 30, .bold = true, .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setY(30);
    addChild(txt);

    auto area = std::make_shared<platform::Shape>();
    area->graphics().beginFill(0x000000, 0.3);
    area->graphics().drawRoundRect(kAreaX - 16, kAreaY - 12, kAreaW + 32, kAreaH + 24, 14);
    area->graphics().endFill();
    addChild(area);
    info = app::ui::makeHtmlLabel("", kAreaW, kAreaH, {.size = 22});
    info->setName("info");
    auto format = info->defaultTextFormat();
    format.leading = kLeading;  // room for a finger between the links
    info->setDefaultTextFormat(format);
    // scroll and showArrows read info's height as the height of the whole text, so the field has
    // to grow with its lines instead of staying at kAreaH.
    info->setAutoSize(platform::AutoSize::Left);
    info->setMouseEnabled(true);  // its links take taps
    info->setPosition(kAreaX, kAreaY);
    areaMask_ = std::make_shared<platform::Shape>();
    areaMask_->graphics().beginFill(0xFFFFFF);
    // The mask stays in place while info moves behind it; it reaches 4 beyond the area on each
    // side.
    areaMask_->graphics().drawRect(kAreaX - 4, kAreaY - 4, kAreaW + 8, kAreaH + 8);
    areaMask_->graphics().endFill();
    addChild(areaMask_);
    info->setMask(areaMask_);
    addChild(info);
    info->addEventListener(platform::events::kLink, [this](platform::Event& e) { onLink(e.text); });

    status = app::ui::makeLabel("", kDesignWidth - 2 * kAreaX,
                                {.color = theme::kButtonTop, .bold = true, .align = platform::TextAlign::Center});
    status->setName("status");
    status->setPosition(kAreaX, kAreaY + kAreaH + 34);
    addChild(status);
    addArrows();
}

void BlockedListWindow::addArrows() {
    arrows = std::make_shared<platform::Sprite>();
    arrows->setName("arrows");
    arrows->setPosition(kAreaX + kAreaW + 36, kAreaY);
    up = makeArrow("up", -1);
    down = makeArrow("down", 1);
    // The group starts at the area's top, so 400 - 48 = 352 puts this arrow's lower edge level
    // with the area's.
    down->setY(kAreaH - kArrowSize);
    arrows->addChild(up);
    arrows->addChild(down);
    arrows->setVisible(false);
    addChild(arrows);
}

// A round button with a triangle pointing the way it scrolls.
platform::SpritePtr BlockedListWindow::makeArrow(const std::string& name, int direction) {
    auto arrow = std::make_shared<platform::Sprite>();
    arrow->setName(name);
    auto& g = arrow->graphics();
    const double r = kArrowSize / 2;
    g.lineStyle(2, theme::kPanelRim);
    g.beginFill(theme::kPanelBottom);
    g.drawCircle(r, r, r);
    g.endFill();
    g.clearLineStyle();
    g.beginFill(theme::kButtonTop);
    // y grows downwards. With r = 24, direction 1 gives tip 34.8 and base 15.6, a triangle
    // pointing down; direction -1 gives 13.2 and 32.4, pointing up.
    const double tip = r + direction * r * 0.45, base = r - direction * r * 0.35;
    g.moveTo(r, tip);
    g.lineTo(r + r * 0.5, base);
    g.lineTo(r - r * 0.5, base);
    g.lineTo(r, tip);
    g.endFill();
    arrow->addEventListener(platform::events::kClick, [this, direction](platform::Event&) { scroll(direction); });
    return arrow;
}

void BlockedListWindow::showList(const std::string& html) {
    // The text goes in first because showArrows measures it. A list rewritten after an unblock
    // also starts from the top again.
    info->setHtmlText(html);
    offset_ = 0;
    info->setY(kAreaY);
    showArrows();
}

void BlockedListWindow::scroll(int direction) {
    // A text 1000 high can move by at most 600, so presses on the down arrow give 320, then 600; a
    // full step keeps 80 of the previous view. For a short list the max gives 0, which keeps
    // clamp's upper bound from falling below its lower one.
    const double most = std::max(0.0, info->height() - kAreaH);
    offset_ = std::clamp(offset_ + direction * kAreaH * 0.8, 0.0, most);
    info->setY(kAreaY - offset_);
}

void BlockedListWindow::showArrows() { arrows->setVisible(info->height() > kAreaH); }

void BlockedListWindow::onLink(const std::string& link) {
    int index = -1;
    const auto [end, error] = std::from_chars(link.data(), link.data() + link.size(), index);
    // The whole text must be a number: "3" passes, while "3x" and an empty link are ignored. The
    // range is not checked here.
    if (error != std::errc() || end != link.data() + link.size()) return;
    unblock_(index);
}

void BlockedListWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back, fit, 0, 0, kDesignWidth, kDesignHeight);
}

}  // namespace lobby
