#include "services/account/AccountWindows.h"

namespace services {

AccountWindows::AccountWindows(app::WindowKit& kit)
    : emailWIN(kit.windows(), AccountDialog::kRules),
      setariCont(kit.windows(), AccountSettingsPage::kRules),
      langWin(kit.windows(), LanguageWindow::kRules),
      kit_(kit),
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

// The settings page lies over the profile, where the answer would be unseen: it shows on the
// page's info line, the cover away.
void AccountWindows::showWrongCode(const std::string& text) {
    if (!setariCont.shown()) return;
    setariCont->over->setVisible(false);
    setariCont->infotxt->setText(text);
}

void AccountWindows::hideCover() {
    if (setariCont.shown()) setariCont->over->setVisible(false);
}

}  // namespace services
