// The account windows: the account settings page `setariCont` (with the cover `over` it shows
// while the social-login page is open), the account dialog `emailWIN` of the log-in and the
// e-mail address, and the language window `langWin`. Their fields, their rules and the back
// row of the cover live here, where the windows are to be built; until then their openers do
// nothing and say so once.
#pragma once

#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "services/startup/StartupPorts.h"

namespace services {

class AccountSettingsPage : public app::Window {
public:
    // Closed by its own close, fourth when all windows close.
    static constexpr app::WindowRules kRules{.field = "setariCont", .closeOrder = 4, .closeBy = app::CloseBy::OwnClose};
    explicit AccountSettingsPage(app::WindowKit& kit) : app::Window(kit) {}
    platform::SpritePtr over;
};

class AccountWindows : public AccountPort {
public:
    // The account dialog closes by its own close, third; the language window is removed, tenth.
    static constexpr app::WindowRules kDialogRules{.field = "emailWIN", .closeOrder = 3, .closeBy = app::CloseBy::OwnClose};
    static constexpr app::WindowRules kLanguageRules{.field = "langWin", .closeOrder = 10};

    explicit AccountWindows(app::WindowKit& kit);

    void addLoginWin(const std::string& firstLine) override;
    void addEmailWin() override;
    virtual void addLangWin();

    app::WindowSlot<app::Window> emailWIN;
    app::WindowSlot<AccountSettingsPage> setariCont;
    app::WindowSlot<app::Window> langWin;

private:
    // Back row 1: hide the social-login cover of the account settings.
    app::BackRowEntry hideCover_;
};

}  // namespace services
