// `textDisplay`: the on-screen text input. Where the soft keyboard covers the lower screen
// (Android), an overlay with its own input field `txt` takes over while the player types: it
// copies the focused input field (text, maxChars, restrict, password masking), takes the
// focus, writes every edit back into that field, and closes itself 12 steps after typing
// ends. When another input field takes the focus, the mirror follows that field, masking
// included, so a password is never shown in the clear nor written into another field.
// The step rides the deferred-call queue as a continuing record under the name "frame".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"

namespace app {

class TextDisplay : public Window {
public:
    // Held in the scene's `textd`; the closing of all windows leaves it alone.
    static constexpr WindowRules kRules{.field = "textd"};
    static constexpr int kRemoveCounter = 10;
    static constexpr std::string_view kStep = "frame";

    static std::shared_ptr<TextDisplay> create(WindowKit& kit);
    // `createTextDisplay`: only where the device maker text holds "Android", and only when no
    // overlay is shown (`textd` unset or off the scene): makes one into `textd`, attaches it to
    // the scene and starts it. Returns the new overlay, or null when none was made.
    static std::shared_ptr<TextDisplay> open(WindowKit& kit);
    ~TextDisplay() override;

    void initIt();
    // One step (run on every queue run while the overlay exists).
    void frame();
    void removeIt();
    void forceremoveIt();
    // The Back key closes it at once.
    void closeNow() {
        removeCounter = -2;
        forceremoveIt();
    }
    // The keyboard-closed listener of `txt`.
    void softKeyCloseFunc() { softKeyClosed = true; }
    void reArrangeItems();
    void reArrangeItems(const ScreenOffsets&) override { reArrangeItems(); }

    platform::TextFieldPtr txt;
    platform::SpritePtr back;
    std::shared_ptr<ui::CloseButton> xx;
    int removeCounter = kRemoveCounter;
    bool softKeyClosed = false;
    std::shared_ptr<platform::TextField> firstField() const { return firstField_.lock(); }

    // The names: its step on the deferred queue ("frame") and its own set-up and closes.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit TextDisplay(WindowKit& kit);
    void build() override;
    void follow(const platform::TextField& field);

    std::weak_ptr<platform::TextField> firstField_;
    bool firstRun_ = true;
};

}  // namespace app
