// The account settings page `setariContClass` (scene field `setariCont`): the account's user
// name, e-mail address and password (masked) with a button to change each, and the rows that
// log in to another account, connect a social account, open the forgotten-password page,
// delete the account and choose who may send messages; the rules link `txt9`, the info line
// `infotxt`, and the cover `over` shown while the social-login page is open. Player-written
// values are escaped before they go into its HTML lines.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"

namespace services {

class AccountWindows;

class AccountSettingsPage : public app::Window {
public:
    // Closed by its own close, fourth when all windows close.
    static constexpr app::WindowRules kRules{.field = "setariCont", .closeOrder = 4, .closeBy = app::CloseBy::OwnClose};

    static std::shared_ptr<AccountSettingsPage> create(app::WindowKit& kit, AccountWindows& owner);

    void initIt();
    // The button actions.
    void b1f();
    void b2f();
    void b3f();
    void b4f();
    void bFacef();
    void b6f();
    void b7f();
    void b8f();

    // The e-mail line, as the page opens and when a new address is sent.
    void showEmail(const std::string& address);
    // The messages button's label for the state `msgFromAll` (0: friends only).
    void showMsgFromAll(double msgFromAll);

    void reArrangeItems(const app::ScreenOffsets& fit) override;

    platform::SpritePtr back, over;
    platform::TextFieldPtr txt, txt1, txt2, txt3, txt4, txtFace, txt6, txt7, txt8, txt9, infotxt;
    std::shared_ptr<app::ui::Button> b1, b2, b3, b4, bFace, b6, b7, b8;

private:
    AccountSettingsPage(app::WindowKit& kit, AccountWindows& owner) : app::Window(kit), owner_(owner) {}
    void build() override;
    // One row: its line or label on the left, its button on the right.
    platform::TextFieldPtr addLine(const std::string& name, int row, bool html);
    std::shared_ptr<app::ui::Button> addButton(const std::string& name, int row, std::function<void()> action);
    // "<label>: " and the value escaped, in yellow, as HTML.
    std::string valueLine(int label, const std::string& value) const;

    AccountWindows& owner_;
};

}  // namespace services
