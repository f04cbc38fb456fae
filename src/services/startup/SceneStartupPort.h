// The root and the scene as the start-up flow sees them (StartupScene): the root's start
// action and screen fitting, the deferred calls back into the flow, the loading overlay, the
// status line and its links, the exit button, the information message, the prize notice and
// the windows whose being shown changes how a reply is handled.
#pragma once

#include <memory>

#include "platform/NamedMethods.h"
#include "services/startup/StartupPorts.h"

namespace app {
class Scene;
}

namespace services {

class SceneStartupPort final : public StartupScene {
public:
    // Also opens the status line's links: https addresses only.
    explicit SceneStartupPort(app::Scene& scene);

    // The target of the deferred calls (the flow, once it is made).
    void setFlow(std::weak_ptr<platform::NamedMethods> flow) { flow_ = std::move(flow); }

    void startActionSoon(int periodMs) override;
    void stopStartAction() override;
    void stopResize() override;
    void addthread(const std::string& method, const platform::Value& args) override;
    void showLoading() override;
    void hideLoading() override;
    bool loadingShown() const override;
    std::string statusText() const override;
    void setStatus(const std::string& html) override;
    void showExitButton() override;
    void addInformationWin(const app::informationMessage& message) override;
    void closeInformationWin() override;
    void cleanVars() override;
    void cleanWindows() override;
    void closeLobbyAndTable() override;
    bool gameViewShown() const override;
    bool tableOrRoomsShown() const override;
    void showPrizeNotice(double amount, const std::string& text) override;
    void raiseTopLayers() override;
    void raiseOverlayAndExit() override;

private:
    app::Scene& scene_;
    std::weak_ptr<platform::NamedMethods> flow_;
};

}  // namespace services
