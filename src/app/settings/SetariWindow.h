// `setariWindow`: the small popup of the settings button `but_sound` with two switches,
// sound effects (`b1`) and vibration (`b2`, with its icon `ico`), and a close button `bx`.
// Its buttons answer to the pointer being released over them through the root's mouse-up
// registry. The switches take effect at once and are kept in the local store ("snd",
// "vibrate"), so they survive restarts.
#pragma once

#include <memory>

#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/MovieClip.h"

namespace app {

class SetariWindow : public Window {
public:
    // Held in the scene's `settings`; the closing of all windows leaves it alone.
    static constexpr WindowRules kRules{.field = "settings"};

    static std::shared_ptr<SetariWindow> create(WindowKit& kit);
    // The click of `but_sound`: a new popup on the scene, into `settings`, started.
    static std::shared_ptr<SetariWindow> open(WindowKit& kit);

    void initIt();
    void soundFunc();
    void vibrateFunc();
    void killIt();

    notices::NoticeButtonPtr b1, b2;
    notices::CloseButtonPtr bx;
    platform::MovieClipPtr ico;

    // The names of its mouse-up registrations: initIt, soundFunc, vibrateFunc, killIt.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit SetariWindow(WindowKit& kit) : Window(kit) {}
    void build() override;
    void label(notices::NoticeButton& button, int textIndex, bool on);
    void toggle(bool& flag, const char* key, notices::NoticeButton& button, int textIndex);
    void clickAndShake();
};

using SetariWindowPtr = std::shared_ptr<SetariWindow>;

}  // namespace app
