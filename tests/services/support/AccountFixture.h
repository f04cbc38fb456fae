// The account windows on the app fixture's scene with the remoting connection faked and the
// texts "L<index>": taps and typing go through the stage as the pointer and the keyboard would.
#pragma once

#include <memory>
#include <string>

#include "app/support/AppFixture.h"
#include "services/account/AccountWindows.h"
#include "services/support/FakeRemoting.h"

namespace services::testing {

class AccountTest : public apptest::AppFixture {
protected:
    void SetUp() override;

    // A tap in the middle of the object; typing into an input takes the focus first.
    void tap(const platform::DisplayObject& object);
    void type(const platform::TextFieldPtr& field, const std::string& text);
    // The dialog shown, or null.
    AccountDialog* dialog() const { return account->emailWIN.shown() ? account->emailWIN.get().get() : nullptr; }
    std::string text(int index) const { return "L" + std::to_string(index); }

    std::unique_ptr<FakeRemoting> remoting;
    std::unique_ptr<AccountWindows> account;
};

}  // namespace services::testing
