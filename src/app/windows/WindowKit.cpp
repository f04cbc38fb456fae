/*
 * Gives windows their services by passing each request on to the scene, its environment or the
 * root. Nothing is cached: the root is asked for again on each call, so a window may hold the kit
 * before a root exists. Without one, getters give null or default offsets, and queue calls do
 * nothing. The template `open` in the header ends in `attach`, which puts a window on the scene.
 */
#include "app/windows/WindowKit.h"

#include "app/AdvertObject.h"
#include "app/AppRoot.h"
#include "app/MouseEventClass.h"
#include "app/NoticeTexts.h"
#include "app/Scene.h"
#include "app/Timers.h"
#include "platform/Log.h"

namespace app {

SceneState& WindowKit::state() const { return scene_; }
WindowTable& WindowKit::windows() const { return scene_.windows.table; }
ClientLinks& WindowKit::links() const { return scene_.links(); }
// The raw pointer doesn't share ownership, so it keeps no root alive; test it for null at each
// use.
AppRoot* WindowKit::root() const { return scene_.appRoot().get(); }
const AppConfig& WindowKit::config() const { return scene_.config(); }
const platform::Clock& WindowKit::clock() const { return scene_.env().clock; }
bool WindowKit::android() const { return isAndroid(scene_.env().device.deviceMaker()); }

AdvertObject* WindowKit::advert() const {
    auto r = scene_.appRoot();
    return r ? r->lll.get() : nullptr;
}

const std::string& WindowKit::lang(int index) const { return scene_.lists.lang(index); }

ScreenOffsets WindowKit::screen() const {
    auto r = scene_.appRoot();
    return r ? r->fitting.offsets() : ScreenOffsets{};
}

bool WindowKit::openLink(const std::string& url) const {
    bool opened = scene_.env().device.openLink(url);
    if (!opened) platform::log::warning("app", "link refused");
    return opened;
}

// The address is tested before the device sees it. A disallowed one is logged under the window's
// name, while one the device refuses is logged by `openLink` under "app"; the caller learns of
// neither.
void WindowKit::openServerLink(const std::string& url, std::string_view window) const {
    if (serverLinkAllowed(url)) openLink(url);
    else platform::log::warning(window, "link refused");
}

void WindowKit::dropIn(const platform::DisplayObjectPtr& window) const { scene_.animateWindow(window); }
void WindowKit::slideOut(const platform::DisplayObjectPtr& window) const { scene_.animateWindowGone(window); }
SoundEffects& WindowKit::sounds() const { return scene_.sounds(); }

void WindowKit::addthread(const platform::DisplayObjectPtr& target, std::string method, platform::Value params,
                          std::string tip) const {
    // Without a root the call is dropped, not kept for later.
    if (auto r = scene_.appRoot()) r->addthread(target, std::move(method), std::move(params), std::move(tip));
}

void WindowKit::removethread(const platform::DisplayObjectPtr& target, std::string_view method) const {
    if (auto r = scene_.appRoot()) r->removethread(target, method);
}

Timers* WindowKit::slots() const {
    auto r = scene_.appRoot();
    return r ? r->timer().get() : nullptr;
}

MouseEventClass* WindowKit::mouseUp() const {
    auto r = scene_.appRoot();
    return r ? r->mouseEvent.get() : nullptr;
}

void WindowKit::showLoading() const { scene_.showLoading(); }
void WindowKit::hideLoading() const { scene_.hideLoading(); }
void WindowKit::setStatusLine(const std::string& text) const {
    if (scene_.statInfo) scene_.statInfo->setText(text);
}
void WindowKit::writeKey(const std::string& key, platform::Value value) const { scene_.writeKey(key, std::move(value)); }
void WindowKit::raiseExitButton() const { scene_.raiseExitButton(); }
void WindowKit::showExitButton() const { scene_.showExitButton(); }
// Goes through the environment's timers with a delay of 0, so unlike `addthread` it needs no root.
void WindowKit::later(std::function<void()> call) const { scene_.env().timers.once(0, std::move(call)); }

// The order matters: layout gives the window its place before the drop-in animates it there, and
// the button is raised last because the newly added child would otherwise cover it.
void WindowKit::attach(Window& window, bool dropIn) const {
    scene_.addChild(window.self());
    window.reArrangeItems(screen());
    if (dropIn) scene_.animateWindow(window.self());
    scene_.raiseExitButton();
}

}  // namespace app
