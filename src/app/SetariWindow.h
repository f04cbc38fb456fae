// `setariWindow`: the small popup of the settings button `but_sound` with two switches,
// sound effects (`b1`) and vibration (`b2`, with its icon `ico`), and a close button `bx`.
// Its buttons answer to the pointer being released over them through the root's mouse-up
// registry. The switches take effect at once and are kept in the local store ("snd",
// "vibrate"), so they survive restarts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MouseEventClass.h"
#include "app/notices/NoticeParts.h"
#include "platform/NamedMethods.h"
#include "platform/display/MovieClip.h"

namespace app {

class SetariWindow : public platform::Sprite, public platform::NamedMethods {
public:
    struct Host {
        std::function<std::string(int index)> lang;
        std::function<notices::Fitting()> fitting;
        std::weak_ptr<MouseEventClass> mouseEvent;
        // The scene's switches; writing one stores and flushes it (a failed flush is ignored).
        std::function<bool()> sndAllow, vibrateAllow;
        std::function<void(bool)> setSndAllow, setVibrateAllow;
        std::function<void()> playSound1, vibrate1;
        std::function<void(const platform::DisplayObjectPtr&)> animateWindowGone;
    };

    static std::shared_ptr<SetariWindow> create(Host host);

    void initIt();
    void soundFunc();
    void vibrateFunc();
    void killIt();

    notices::NoticeButtonPtr b1, b2;
    notices::CloseButtonPtr bx;
    platform::MovieClipPtr ico;
    double etapa = 0, speed = 0;

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit SetariWindow(Host host) : host_(std::move(host)) {}
    void build();
    void label(notices::NoticeButton& button, int textIndex, bool on);

    Host host_;
};

using SetariWindowPtr = std::shared_ptr<SetariWindow>;

}  // namespace app
