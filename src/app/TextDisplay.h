// `textDisplay`: the on-screen text input. Where the soft keyboard covers the lower screen
// (Android), an overlay with its own input field `txt` takes over while the player types: it
// copies the focused input field (text, maxChars, restrict, password masking), takes the
// focus, writes every edit back into that field, and closes itself 12 steps after typing
// ends. When another input field takes the focus, the mirror follows that field, masking
// included, so a password is never shown in the clear nor written into another field.
// The step rides the deferred-call queue as a continuing record under the name "frame".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/WindowBase.h"
#include "app/ui/Button.h"
#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace app {

class TextDisplay : public platform::Sprite, public platform::NamedMethods {
public:
    static constexpr int kRemoveCounter = 10;
    static constexpr std::string_view kStep = "frame";

    // The deferred-call queue: a continuing record of a method, and its removal.
    struct Queue {
        std::function<void(const platform::DisplayObjectPtr&, std::string method)> addContinuing;
        std::function<void(const platform::DisplayObjectPtr&, std::string_view method)> remove;
    };
    // The root's screen fitting, read by the layout step.
    using Fitting = ScreenOffsets;

    static std::shared_ptr<TextDisplay> create(Queue queue, std::function<Fitting()> fitting = {});
    ~TextDisplay() override;

    void initIt();
    // One step (run on every queue run while the overlay exists).
    void frame();
    void removeIt();
    void forceremoveIt();
    // The keyboard-closed listener of `txt`.
    void softKeyCloseFunc() { softKeyClosed = true; }
    void reArrangeItems();

    platform::TextFieldPtr txt;
    platform::SpritePtr back;
    std::shared_ptr<ui::CloseButton> xx;
    int removeCounter = kRemoveCounter;
    bool softKeyClosed = false;
    std::shared_ptr<platform::TextField> firstField() const { return firstField_.lock(); }

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    TextDisplay(Queue queue, std::function<Fitting()> fitting);
    void build();
    void follow(const platform::TextField& field);

    Queue queue_;
    std::function<Fitting()> fitting_;
    std::weak_ptr<platform::TextField> firstField_;
    bool firstRun_ = true;
};

// `createTextDisplay`: only where the device maker text holds "Android", and only when no
// overlay is shown (`textd` unset or off the scene): makes one into `textd`, attaches it to
// the scene and starts it. Returns the new overlay, or null when none was made.
std::shared_ptr<TextDisplay> createTextDisplay(std::string_view deviceMaker, platform::DisplayObjectPtr& textd,
                                               platform::DisplayObjectContainer& scene,
                                               const std::function<std::shared_ptr<TextDisplay>()>& make);

}  // namespace app
