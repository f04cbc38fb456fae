// `loadingWINDOW`: the full-screen loading overlay. Its button `nobutton` covers the whole
// design area (and, once screen fitting has ended, the screen margins too), shows no hand
// cursor and takes every tap, so nothing below it can be used; a spinner turns in the middle.
#pragma once

#include <memory>

#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"

namespace app {

class LoadingWindow : public Window {
public:
    // Held in the scene's `loading`; the closing of all windows leaves it alone.
    static constexpr WindowRules kRules{.field = "loading"};

    static std::shared_ptr<LoadingWindow> create(WindowKit& kit);

    // Stretches `nobutton` over the margins once fitting has ended; nothing before that.
    void reArrangeItems(const ScreenOffsets& fit) override;

    const platform::SpritePtr& nobutton() const { return nobutton_; }
    // Taps that reached the blocker (and stopped there).
    int tapsCaught() const { return taps_; }
    const platform::TextFieldPtr& txt() const { return txt_; }
    const platform::TextFieldPtr& txt2() const { return txt2_; }

private:
    explicit LoadingWindow(WindowKit& kit) : Window(kit) {}
    void build() override;

    platform::SpritePtr nobutton_;
    platform::TextFieldPtr txt_, txt2_;
    int taps_ = 0;
};

}  // namespace app
