#include "services/account/LanguageWindow.h"

#include "app/Scene.h"
#include "app/notices/NoticeParts.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"

namespace services {

namespace {

using app::kDesignHeight;
using app::kDesignWidth;

constexpr double kPanelW = 520, kPanelH = 300;
constexpr double kPanelX = (kDesignWidth - kPanelW) / 2, kPanelY = (kDesignHeight - kPanelH) / 2;
constexpr double kButtonW = 200, kButtonH = 64, kGap = 40;

}  // namespace

std::shared_ptr<LanguageWindow> LanguageWindow::create(app::WindowKit& kit) { return built(new LanguageWindow(kit)); }

void LanguageWindow::build() {
    setName("langWin");
    back = app::notices::makeBack();
    addChild(back);
    app::notices::addPanel(*this, kPanelX, kPanelY, kPanelW, kPanelH);
    txt = app::ui::makeLabel("", kPanelW - 80, {.size = 24, .bold = true, .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setPosition(kPanelX + 40, kPanelY + 56);
    addChild(txt);
    // Each language is named in its own words, in both languages.
    const double left = kPanelX + (kPanelW - 2 * kButtonW - kGap) / 2;
    const double y = kPanelY + kPanelH - kButtonH - 70;
    b1 = app::ui::Button::create("Română", kButtonW, kButtonH, [this] { b1f(); });
    b1->setName("b1");
    b1->setPosition(left, y);
    addChild(b1);
    b2 = app::ui::Button::create("English", kButtonW, kButtonH, [this] { b2f(); });
    b2->setName("b2");
    b2->setPosition(left + kButtonW + kGap, y);
    addChild(b2);
    xbut = app::notices::makeCloseButton("xbut", [this] { xbutf(); });
    xbut->setPosition(kPanelX + kPanelW - app::ui::theme::kCloseSize - 12, kPanelY + 12);
    addChild(xbut);
}

void LanguageWindow::initThis() { txt->setText(lang(235)); }

// The reload always asks the server: the kept reply holds the texts of the old language.
void LanguageWindow::choose(const std::string& limba) {
    app::Scene& scene = kit().scene();
    scene.nolangs = 0;
    kit().showLoading();
    scene.identity.limba = limba;
    if (scene.shO) scene.shO->data.set("limba2", limba);
    scene.switches.lastCallToGateway = 0;
    scene.flags.GOTDATA = false;
    scene.flushStore();
    setVisible(false);
    kit().links().startup().mobilInit();
}

void LanguageWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    app::notices::stretchBack(*back, fit);
}

}  // namespace services
