#include "services/account/AccountSettingsPage.h"

#include "app/AdvertObject.h"
#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "platform/display/HtmlText.h"
#include "services/account/AccountChanges.h"
#include "services/account/AccountWindows.h"
#include "services/account/PasswordMask.h"

namespace services {

namespace {

using app::kDesignHeight;
using app::kDesignWidth;

constexpr double kLeft = 70, kTop = 92, kRowGap = 56;
constexpr double kButtonW = 320, kButtonH = 44;
constexpr double kLineW = kDesignWidth - 2 * kLeft - kButtonW - 30;

double rowY(int row) { return kTop + row * kRowGap; }

}  // namespace

std::shared_ptr<AccountSettingsPage> AccountSettingsPage::create(app::WindowKit& kit, AccountWindows& owner) {
    return built(new AccountSettingsPage(kit, owner));
}

void AccountSettingsPage::build() {
    setName("setariCont");
    back = app::ui::makePanel(kDesignWidth, kDesignHeight);
    back->setName("back");
    addChild(back);
    txt = app::ui::makeLabel("", kDesignWidth, {.size = 30, .bold = true, .align = platform::TextAlign::Center});
    txt->setName("txt");
    txt->setY(24);
    addChild(txt);

    txt1 = addLine("txt1", 0, true);
    txt2 = addLine("txt2", 1, true);
    txt3 = addLine("txt3", 2, true);
    txt4 = addLine("txt4", 3, false);
    txtFace = addLine("txtFace", 4, false);
    txt6 = addLine("txt6", 5, false);
    txt7 = addLine("txt7", 6, false);
    txt8 = addLine("txt8", 7, false);
    b1 = addButton("b1", 0, [this] { b1f(); });
    b2 = addButton("b2", 1, [this] { b2f(); });
    b3 = addButton("b3", 2, [this] { b3f(); });
    b4 = addButton("b4", 3, [this] { b4f(); });
    bFace = addButton("bFace", 4, [this] { bFacef(); });
    b6 = addButton("b6", 5, [this] { b6f(); });
    b7 = addButton("b7", 6, [this] { b7f(); });
    b8 = addButton("b8", 7, [this] { b8f(); });

    txt9 = app::ui::makeHtmlLabel("", 400, 30, {.color = app::ui::theme::kButtonTop});
    txt9->setName("txt9");
    txt9->setPosition(kLeft, rowY(8) + 6);
    txt9->setMouseEnabled(true);  // its link opens the rules page
    txt9->addEventListener(platform::events::kLink, [this](platform::Event& e) {
        if (e.text.rfind("https://", 0) == 0) kit().openLink(e.text);
    });
    addChild(txt9);
    infotxt = app::ui::makeLabel("", kDesignWidth - 2 * kLeft, {.bold = true, .align = platform::TextAlign::Center});
    infotxt->setName("infotxt");
    infotxt->setPosition(kLeft, kDesignHeight - 52);
    addChild(infotxt);

    over = app::ui::makeBlocker(kDesignWidth, kDesignHeight, app::ui::theme::kOverlayAlpha);
    over->setName("over");
    over->setVisible(false);
    addChild(over);
}

platform::TextFieldPtr AccountSettingsPage::addLine(const std::string& name, int row, bool html) {
    auto line = html ? app::ui::makeHtmlLabel("", kLineW, 30) : app::ui::makeLabel("", kLineW);
    line->setName(name);
    line->setPosition(kLeft, rowY(row) + (kButtonH - 28) / 2);
    addChild(line);
    return line;
}

std::shared_ptr<app::ui::Button> AccountSettingsPage::addButton(const std::string& name, int row,
                                                                std::function<void()> action) {
    auto b = app::ui::Button::create("", kButtonW, kButtonH, std::move(action));
    b->setName(name);
    b->labelField()->setName("txt" + name);
    b->setPosition(kDesignWidth - kLeft - kButtonW, rowY(row));
    addChild(b);
    return b;
}

std::string AccountSettingsPage::valueLine(int label, const std::string& value) const {
    return lang(label) + ": <font color='#ffee00'>" + platform::escapeHtml(value) + "</font>";
}

void AccountSettingsPage::initIt() {
    const auto& id = kit().state().identity;
    txt->setText(lang(349));
    over->setVisible(false);
    txt1->setHtmlText(valueLine(348, id.username));
    showEmail(id.adresaEmail);
    txt3->setHtmlText(valueLine(72, maskPassword(id.pass2)));
    txt4->setText(lang(75));
    txtFace->setText(lang(346));
    txt6->setText(lang(345));
    txt7->setText(lang(344));
    txt8->setText(lang(343));
    txt9->setHtmlText("<a href='https://" + kit().config().siteHost + "/regulament'>" + lang(342) + "</a>");
    for (auto* b : {b1.get(), b2.get(), b3.get()}) b->setLabel(lang(341));
    b4->setLabel(lang(340));
    bFace->setLabel("Facebook Login");
    b6->setLabel(lang(338));
    b7->setLabel(lang(1));
    showMsgFromAll(id.msgFromAll);
}

void AccountSettingsPage::showEmail(const std::string& address) { txt2->setHtmlText(valueLine(347, address)); }

void AccountSettingsPage::showMsgFromAll(double msgFromAll) { b8->setLabel(lang(msgFromAll == 0 ? 336 : 337)); }

void AccountSettingsPage::b1f() { owner_.addChangeUserWin(); }
void AccountSettingsPage::b2f() { owner_.addEmailWin(); }
void AccountSettingsPage::b3f() { owner_.addPassWin(); }
void AccountSettingsPage::b4f() { owner_.addLoginWin(); }

void AccountSettingsPage::bFacef() {
    if (auto* lll = kit().advert()) lll->gogoFace();
    over->setVisible(true);
}

void AccountSettingsPage::b6f() { kit().openLink("https://" + kit().config().siteHost + "/?page=parolauitata"); }
void AccountSettingsPage::b7f() { owner_.addDeleteWin(); }
void AccountSettingsPage::b8f() { owner_.changes().changeMsgFromAll(); }

void AccountSettingsPage::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back, fit, 0, 0, kDesignWidth, kDesignHeight);
    app::stretchBackground(*over, fit, 0, 0, kDesignWidth, kDesignHeight);
}

}  // namespace services
