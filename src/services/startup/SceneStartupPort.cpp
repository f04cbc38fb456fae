/*
 * Carries out the start-up flow's requests on the scene and the application root. Most methods
 * forward to one of them, while the queries report whether given windows are on the stage. The
 * root is fetched anew for each call that needs it and the flow is held weakly, so such a call
 * does nothing once its target is gone.
 */
#include "services/startup/SceneStartupPort.h"

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "platform/Log.h"

namespace services {

using platform::Value;

namespace {

bool onStage(const platform::DisplayObject* w) { return w && w->onStage(); }

bool onStage(const app::Scene& scene, app::WindowRole role) {
    // A role may have no slot, and a slot may hold no window; both count as not shown.
    const app::WindowSlotBase* slot = scene.windows.table.slot(role);
    return slot && onStage(slot->window());
}

void toTop(const platform::DisplayObjectPtr& node) {
    if (!node) return;
    // The last child is drawn above its siblings, so the highest index brings the node to the
    // front of its own parent only.
    if (auto parent = node->parent()) parent->setChildIndex(node, parent->numChildren() - 1);
}

}  // namespace

SceneStartupPort::SceneStartupPort(app::Scene& scene) : scene_(scene) {
    // The link of a server message in the status line opens only as an https address.
    if (scene_.statInfo)
        scene_.statInfo->addEventListener(platform::events::kLink, [&scene](platform::Event& e) {
            if (e.text.rfind("https://", 0) == 0)
                scene.env().device.openLink(e.text);
            else
                platform::log::warning("startup", "a status-line link that is no https address was not opened");
        });
}

void SceneStartupPort::startActionSoon(int periodMs) {
    if (auto r = scene_.appRoot()) r->startActionSoon(periodMs);
}

void SceneStartupPort::stopStartAction() {
    auto r = scene_.appRoot();
    // An id of 0 means that no start action is pending; it is reset after the cancel, so a second
    // stop does nothing.
    if (!r || !r->startState.startAction) return;
    r->env().timers.cancel(r->startState.startAction);
    r->startState.startAction = 0;
}

void SceneStartupPort::stopResize() {
    if (auto r = scene_.appRoot()) r->stopResize();
}

void SceneStartupPort::addthread(const std::string& method, const Value& args) {
    auto r = scene_.appRoot();
    // Both the root and the flow must still exist; otherwise the deferred call is dropped
    // silently.
    if (auto flow = flow_.lock(); r && flow) r->addthreadObj(flow, method, args);
}

void SceneStartupPort::showLoading() { scene_.showLoading(); }
void SceneStartupPort::hideLoading() { scene_.hideLoading(); }
bool SceneStartupPort::loadingShown() const { return onStage(scene_.windows.loading.window()); }

std::string SceneStartupPort::statusText() const {
    if (!scene_.statInfo) return {};
    // Returns the markup when the line holds HTML, so that links survive if the text is later
    // given back to setStatus().
    return scene_.statInfo->isHtml() ? scene_.statInfo->htmlText() : scene_.statInfo->text();
}

void SceneStartupPort::setStatus(const std::string& html) {
    if (scene_.statInfo) scene_.statInfo->setHtmlText(html);
}

void SceneStartupPort::showExitButton() { scene_.showExitButton(); }

void SceneStartupPort::addInformationWin(const app::informationMessage& message) {
    app::RateWindow::addInformationWin(scene_.kit(), message);
}

void SceneStartupPort::closeInformationWin() {
    auto& info = scene_.windows.informationWin;
    // A message that is not on the stage is left alone, and its slot is not cleared.
    if (!onStage(info.window())) return;
    info->removeFromParent();
    info.clear();
}

void SceneStartupPort::cleanVars() { scene_.services().cleanVars(); }
void SceneStartupPort::cleanWindows() { scene_.windows.table.cleanWindows(); }

void SceneStartupPort::closeLobbyAndTable() {
    // Either connection may be null, and one that is not connected is skipped.
    for (auto* c : {scene_.connections.nc.get(), scene_.connections.mnc.get()})
        if (c && c->connected()) c->close();
}

bool SceneStartupPort::gameViewShown() const { return onStage(scene_, app::WindowRole::HandView); }

bool SceneStartupPort::tableOrRoomsShown() const {
    using app::WindowRole;
    for (WindowRole role : {WindowRole::TableScreen, WindowRole::HandView, WindowRole::RoomsLobby})
        if (onStage(scene_, role)) return true;
    return false;
}

void SceneStartupPort::showPrizeNotice(double amount, const std::string& text) {
    app::WinNotice::show(scene_.kit(), amount, text);
}

void SceneStartupPort::raiseTopLayers() {
    if (scene_.debuger && scene_.debuger->parent()) toTop(scene_.debuger);
    // Raised second, so where both share a parent the notice ends up above `debuger`.
    if (onStage(scene_.windows.wn.window())) toTop(scene_.windows.wn.get());
}

void SceneStartupPort::raiseOverlayAndExit() {
    if (onStage(scene_.windows.loading.window())) toTop(scene_.windows.loading.get());
    // Comes after the overlay so that, under a common parent, the exit button stays above it while
    // loading.
    toTop(scene_.uexit);
}

}  // namespace services
