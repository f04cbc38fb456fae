/*
 * Builds the account windows on a started app and drives them through the stage. The texts are
 * filled in before the windows are made, and the connection is in place before a test can send a
 * call.
 */
#include "services/support/AccountFixture.h"

#include "platform/display/Stage.h"

namespace services::testing {

void AccountTest::SetUp() {
    start();
    dropLoadingOverlay();
    auto& langs = scene().lists.langs;
    for (std::size_t i = 0; i < langs.size(); ++i) langs[i] = "L" + std::to_string(i);
    remoting = std::make_unique<FakeRemoting>(scene());
    account = std::make_unique<AccountWindows>(kit());
}

void AccountTest::tap(const platform::DisplayObject& object) {
    // The bounds are taken in stage coordinates, which is what the pointer calls expect.
    auto b = object.getBounds(&runtime.stage());
    runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
}

void AccountTest::type(const platform::TextFieldPtr& field, const std::string& text) {
    runtime.stage().setFocus(field);
    runtime.stage().textInput(text);
}

}  // namespace services::testing
