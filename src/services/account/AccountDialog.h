// The account dialog `emailWinClass` (scene field `emailWIN`) in its five modes: the e-mail
// address, the user name, the password, the log-in and the deletion of the account. It shows
// the mode's prompt in its first line `txt1` (later the message of a reply), one or two labelled
// inputs (`txt2`/`txt3`, `txt4`/`txt5` on its background `backtxt5`), the confirm button `but`
// and the close button `xbut`, all over a dimming background `back`. Inputs keep to their
// limits (a user name at most 12 letters, digits, spaces, "-" and "."; the rest at most 30
// characters), passwords show masked, and a tap on an input opens the on-screen text input.
// Its confirm checks the inputs and hands them to the account changes (AccountChanges.h);
// only the e-mail mode closes itself after the call.
#pragma once

#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/ui/TextInput.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"

namespace services {

class AccountChanges;

class AccountDialog : public app::Window {
public:
    // Closed by its own close, third when all windows close.
    static constexpr app::WindowRules kRules{.field = "emailWIN", .closeOrder = 3, .closeBy = app::CloseBy::OwnClose};
    static constexpr int kNameChars = 12;
    static constexpr int kTextChars = 30;
    // Letters, digits, space, "-" and ".".
    static constexpr const char* kNameCharacters = "A-Za-z0-9 \\-.";

    enum class Mode { Email, UserName, Password, LogIn, Delete };

    static std::shared_ptr<AccountDialog> create(app::WindowKit& kit, AccountChanges& changes);

    // The modes; an opener puts a new dialog in exactly one.
    void initIt();
    void initChangeUser();
    void initChangePass();
    void initLogin();
    void initDelete();
    Mode mode() const { return mode_; }

    // The confirm actions of the modes; `confirm` runs the one of the current mode.
    void butf();
    void changeUser();
    void changePass();
    void changeLogin();
    void deleteAccount();
    void confirm();

    void reArrangeItems(const app::ScreenOffsets& fit) override;

    // The first line: the prompt, then a reply's message.
    void setMessage(const std::string& text) { txt1->setText(text); }
    std::string firstInput() const { return input1->text(); }
    std::string secondInput() const { return input2->text(); }

    platform::SpritePtr back;
    platform::TextFieldPtr txt1, txt2, txt3, txt4, txt5;
    std::shared_ptr<app::ui::TextInput> input1, input2;  // input2 is `backtxt5`
    std::shared_ptr<app::ui::Button> but;
    std::shared_ptr<app::ui::CloseButton> xbut;

private:
    AccountDialog(app::WindowKit& kit, AccountChanges& changes) : app::Window(kit), changes_(changes) {}
    void build() override;
    std::shared_ptr<app::ui::TextInput> addInput(const std::string& name, double y);
    // The mode's texts: the prompt, the input labels (-1: no second label) and whether the
    // second input shows.
    void setUp(Mode mode, int prompt, int label1, int label2, bool second);
    static void limit(app::ui::TextInput& input, int maxChars, bool password, const char* characters = "");

    AccountChanges& changes_;
    Mode mode_ = Mode::Email;
};

}  // namespace services
