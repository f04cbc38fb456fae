#include "services/account/AccountWindows.h"

#include "app/NamedCall.h"

namespace services {

AccountWindows::AccountWindows(app::WindowKit& kit)
    : emailWIN(kit.windows(), kDialogRules),
      setariCont(kit.windows(), AccountSettingsPage::kRules),
      langWin(kit.windows(), kLanguageRules),
      hideCover_(kit.windows(), {1, "hide the social-login cover of the account settings",
                                 [this] { return setariCont.shown() && setariCont->over && setariCont->over->visible(); },
                                 [this] {
                                     setariCont->over->setVisible(false);
                                     return app::BackStep::Done;
                                 }}) {}

void AccountWindows::addLoginWin(const std::string&) { app::reportNotBuilt("addLoginWin"); }
void AccountWindows::addEmailWin() { app::reportNotBuilt("addEmailWin"); }
void AccountWindows::addLangWin() { app::reportNotBuilt("addLangWin"); }

}  // namespace services
