// The online services bound to the app frame: the advert object `lll` and the push object
// `pC` (the root's children), the billing flow with the chip shop, and the diagnostics log,
// each with its host on the root and the scene. Made with the root, before its start-up;
// linked to the main menu and the bonus wheel once the lobby is built. poll() runs once a
// frame and delivers the platform services' events.
#pragma once

#include <memory>
#include <string>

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
#include "services/MainMenuPort.h"
#include "services/PushClass.h"
#include "services/shop/Shop.h"
#include "services/startup/StartupPorts.h"

namespace app {
class AppRoot;
class Scene;
}  // namespace app

namespace services {

class OnlineServices : public OnlinePort {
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

    // Gives the root its advert and push objects (the advert object's set-up needs the root's
    // queues, so it runs here).
    OnlineServices(Platform platform, app::AppRoot& root);
    ~OnlineServices() override;
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // The screens of the lobby the adverts and push reach.
    void link(MainMenuPort& menu, BonusWheelPort& wheel) {
        menu_ = &menu;
        wheel_ = &wheel;
    }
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

    std::shared_ptr<Lead> lll() const { return lead_; }
    std::shared_ptr<PushClass> pC() const { return push_; }
    BillingFlow& billing() { return *billing_; }
    Shop& shop() { return *shop_; }
    std::shared_ptr<AdPanelView> adPanel() const { return adPanel_; }

    class Hosts;

private:
    app::Scene& scene() const;

    Platform platform_;
    platform::Gateway gateway_;
    app::AppRoot& root_;
    MainMenuPort* menu_ = nullptr;
    BonusWheelPort* wheel_ = nullptr;
    std::unique_ptr<Hosts> hosts_;
    std::shared_ptr<Lead> lead_;
    std::shared_ptr<PushClass> push_;
    std::unique_ptr<BillingFlow> billing_;
    std::unique_ptr<Shop> shop_;
    std::shared_ptr<AdPanelView> adPanel_;
};

}  // namespace services
