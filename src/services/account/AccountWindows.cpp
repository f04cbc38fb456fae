#include "services/account/AccountWindows.h"

namespace services {

namespace {

struct NoProfile final : ProfileLines {
    void showPassword(const std::string&) override {}
    void showStatus(const std::string&) override {}
};
NoProfile noProfile;

}  // namespace

AccountWindows::AccountWindows(app::WindowKit& kit)
    : emailWIN(kit.windows(), AccountDialog::kRules),
      setariCont(kit.windows(), AccountSettingsPage::kRules),
      langWin(kit.windows(), LanguageWindow::kRules),
      kit_(kit),
      profile_(&noProfile),
      changes_(kit, *this),
      hideCover_(kit.windows(), {1, "hide the social-login cover of the account settings",
                                 [this] { return setariCont.shown() && setariCont->over->visible(); },
                                 [this] {
                                     setariCont->over->setVisible(false);
                                     return app::BackStep::Done;
                                 }}) {}

AccountWindows::~AccountWindows() = default;

std::shared_ptr<AccountDialog> AccountWindows::newDialog() {
    if (emailWIN.shown()) return nullptr;
    return kit_.open(emailWIN, AccountDialog::create(kit_, changes_), false);
}

void AccountWindows::addEmailWin() {
    if (auto dialog = newDialog()) dialog->initIt();
}

void AccountWindows::addChangeUserWin() {
    if (auto dialog = newDialog()) dialog->initChangeUser();
}

void AccountWindows::addPassWin() {
    if (auto dialog = newDialog()) dialog->initChangePass();
}

void AccountWindows::addLoginWin(const std::string& firstLine) {
    auto dialog = newDialog();
    if (!dialog) return;
    dialog->initLogin();
    if (!firstLine.empty()) dialog->setMessage(firstLine);
}

void AccountWindows::addDeleteWin() {
    if (auto dialog = newDialog()) dialog->initDelete();
}

void AccountWindows::addSetariCont() {
    if (setariCont.shown()) return;
    kit_.open(setariCont, AccountSettingsPage::create(kit_, *this), false)->initIt();
}

void AccountWindows::addLangWin() {
    if (langWin.shown()) return;
    auto window = kit_.open(langWin, LanguageWindow::create(kit_), false);
    window->initThis();
    window->reArrangeItems(kit_.screen());
}

// The answer goes to the profile's status line; the settings page lies over the profile, where
// it would be unseen, so it shows on the page's info line as well, the cover away.
void AccountWindows::showWrongCode(const std::string& text) {
    profile_->showStatus(text);
    if (!setariCont.shown()) return;
    setariCont->over->setVisible(false);
    setariCont->infotxt->setText(text);
}

void AccountWindows::hideCover() {
    if (setariCont.shown()) setariCont->over->setVisible(false);
}

}  // namespace services
