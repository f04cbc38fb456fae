// The account windows and their openers: the account dialog `emailWIN` in its five modes
// (AccountDialog.h), the account settings page `setariCont` (AccountSettingsPage.h) and the
// language window `langWin` (LanguageWindow.h), with the back row that hides the settings
// page's social-login cover, and the account changes the windows call (AccountChanges.h).
// The start-up reaches the log-in and e-mail dialogs as its AccountPort; the social login
// writes its wrong-code answer here, and on the profile page's status line too; a new password
// shows, masked, on the profile page's password line (ProfileLines, the lobby's profile).
#pragma once

#include <memory>
#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "services/SocialLogin.h"
#include "services/account/AccountChanges.h"
#include "services/account/AccountDialog.h"
#include "services/account/AccountSettingsPage.h"
#include "services/account/LanguageWindow.h"
#include "services/startup/StartupPorts.h"

namespace services {

// The lines of the profile page that the account windows write, while the page exists.
class ProfileLines {
public:
    virtual ~ProfileLines() = default;
    // The password line, for the password given (shown masked).
    virtual void showPassword(const std::string& password) = 0;
    // The status line of the picture upload.
    virtual void showStatus(const std::string& text) = 0;
};

class AccountWindows : public AccountPort, public SocialLoginScreens {
public:
    explicit AccountWindows(app::WindowKit& kit);
    ~AccountWindows() override;

    // The openers of the dialog: each does nothing while a dialog is shown, in whatever mode.
    // The log-in dialog's first line shows `firstLine` when that is not empty.
    void addLoginWin(const std::string& firstLine) override;
    void addLoginWin() { addLoginWin(std::string()); }
    void addEmailWin() override;
    void addChangeUserWin();
    void addPassWin();
    void addDeleteWin();
    // The settings page (from the profile page) and the language window (from the main menu).
    void addSetariCont();
    virtual void addLangWin();

    AccountChanges& changes() { return changes_; }
    // The profile page (installed by the composition; until then its lines go nowhere).
    void install(ProfileLines& profile) { profile_ = &profile; }
    ProfileLines& profileLines() const { return *profile_; }

    // The social login's answers.
    void showWrongCode(const std::string& text) override;
    void hideCover() override;

    app::WindowSlot<AccountDialog> emailWIN;
    app::WindowSlot<AccountSettingsPage> setariCont;
    app::WindowSlot<LanguageWindow> langWin;

private:
    // A new dialog on the scene, or null while one is shown.
    std::shared_ptr<AccountDialog> newDialog();

    app::WindowKit& kit_;
    ProfileLines* profile_;
    AccountChanges changes_;
    // Back row 1: hide the social-login cover of the account settings.
    app::BackRowEntry hideCover_;
};

}  // namespace services
