// The online services bound to the app frame: the advert object `lll`, the push object `pC`,
// the billing flow and the diagnostics log, each with its host on the root and the scene.
// install() puts them into the hooks the root is made with (the root then creates `lll` and
// `pC` through them, and the root's and the scene's named methods reach them); poll() runs
// once a frame and delivers the platform services' events. Calls into parts of the client
// that live above this layer (`mobilInit`, `onIOError`, `addRoata`, the main menu's notice)
// go by name through the scene and the main menu.
#pragma once

#include <memory>
#include <string>

#include "app/AppHooks.h"
#include "platform/Clock.h"
#include "platform/net/Gateway.h"
#include "platform/standins/AdMediation.h"
#include "platform/standins/Billing.h"
#include "platform/standins/PushProvider.h"
#include "platform/store/CredentialStore.h"
#include "services/AdDiagnostics.h"
#include "services/AdPanelView.h"
#include "services/BillingFlow.h"
#include "services/Lead.h"
#include "services/PushClass.h"
#include "services/ShopWindow.h"
#include "services/startup/StartupPorts.h"

namespace app {
class AppRoot;
class Scene;
class SceneServices;
}  // namespace app

namespace services {

class OnlineServices : public OnlineHooks {
public:
    struct Platform {
        platform::AdMediation& ads;
        platform::Billing& billing;
        platform::PushProvider& push;
        platform::HttpClient& http;
        platform::CredentialStore& credentials;
        const platform::Clock& clock;
        const platform::Settings& settings;
    };

    explicit OnlineServices(Platform platform);
    ~OnlineServices() override;
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Before the root is made: the advert and push objects and the named methods.
    void install(app::AppHooks& hooks);
    // The lifecycle's activation hooks reach the advert object.
    void link(app::SceneServices& scene);
    // Once a frame: the events of the ad mediation, billing and push services, and the
    // advert panel over the root.
    void poll();

    // The root's operations.
    void StoreKitExample() override;
    void purchaseSpell(const std::string& productId);
    void reloadInventory() override;
    void showBanner() override;
    void setAlias(const std::string& user, double credits, const std::string& limba) override;
    // The diagnostics log restarts (the first start-up request of a run sent it).
    void initInfoReclama() override;
    // `appRoot.log`: the purchase log in the scene's debug field.
    void log(const std::string& text);
    void pushInit() override;
    // The scene's operations.
    void goLead();
    bool adTimeAllowed(bool mark = false);
    void resetBonusTime();
    void addInfoReclama(const std::string& text);
    void sendTransAndroid(PurchaseRecord record);
    // `shopf`: the chip shop, opened afresh.
    void shopf();
    // The activation hooks of the lifecycle.
    void advertActivated();
    void advertDeactivated();

    std::shared_ptr<Lead> lll() const { return lead_; }
    std::shared_ptr<PushClass> pC() const { return push_; }
    BillingFlow& billing() { return *billing_; }
    std::shared_ptr<AdPanelView> adPanel() const { return adPanel_; }

    class Hosts;

private:
    std::shared_ptr<app::AppRoot> root() const { return root_.lock(); }
    app::Scene* scene() const;

    Platform platform_;
    platform::Gateway gateway_;
    std::weak_ptr<app::AppRoot> root_;
    std::unique_ptr<Hosts> hosts_;
    std::shared_ptr<Lead> lead_;
    std::shared_ptr<PushClass> push_;
    std::unique_ptr<BillingFlow> billing_;
    std::shared_ptr<AdPanelView> adPanel_;
};

}  // namespace services

namespace services {

// The desktop's online services for the client program: the advert panel's mediation, the
// billing sandbox, the local push provider and an HTTPS client of their own, registered as a
// root extension (hooks before the root is made, the lifecycle link after its start).
// Call once, before the root is built; the result lives for the whole program.
OnlineServices* registerOnlineServices(const platform::Settings& settings, const platform::Clock& clock);

}  // namespace services
