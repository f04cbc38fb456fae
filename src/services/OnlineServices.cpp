/*
 * Wires the advert, billing, shop and push services to the root and the scene. Calls from the
 * application are forwarded to the service concerned, and the services call back through Hosts,
 * which reads and writes the live scene instead of keeping copies. The constructor needs a root
 * that already has its scene, and it builds the services in dependency order. Until link supplies
 * the menu and the wheel, questions about them answer false and requests to them are dropped.
 * After that, poll has to run regularly, because it drives the events of the three platform
 * services.
 */
#include "services/OnlineServices.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/DeferredQueue.h"
#include "app/Scene.h"
#include "platform/Log.h"
#include "platform/display/HtmlText.h"
#include "platform/display/TextField.h"
#include "platform/standins/StoreSignature.h"
#include "services/AdvertScene.h"

namespace services {

using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// On the scene: set and attached to it.
bool onScene(const app::Scene& scene, const platform::DisplayObject* w) { return w && w->parentRaw() == &scene; }

// Null both when the role has no slot and when its slot holds no window.
const platform::DisplayObject* windowOf(const app::Scene& scene, app::WindowRole role) {
    const app::WindowSlotBase* slot = scene.windows.table.slot(role);
    return slot ? slot->window() : nullptr;
}

}  // namespace

// The root and the scene as each service sees them.
class OnlineServices::Hosts final : public LeadHost, public BillingHost, public PushHost {
public:
    explicit Hosts(OnlineServices& s) : s_(s) {}

    app::Scene& scene() const { return s_.scene(); }
    std::shared_ptr<platform::StoredObject> localStore() override { return scene().shO; }
    void addInfoReclama(const std::string& entry) override {
        // A temporary AdDiagnostics is built around the local store for each entry, so no log
        // state is held here.
        AdDiagnostics(localStore(), s_.platform_.clock).addInfoReclama(entry);
    }
    void showLoading() override { scene().showLoading(); }
    void hideLoading() override { scene().hideLoading(); }

    // --- LeadHost --------------------------------------------------------------------
    bool isVip() const override { return scene().identity.isVip; }
    bool arataLead() const override { return scene().switches.arataLead; }
    double preloadAds() const override { return scene().switches.preloadAds; }
    double timpIntreReclame() const override { return scene().switches.timpIntreReclame; }
    void setTimpIntreReclame(double ms) override { scene().switches.timpIntreReclame = ms; }
    bool activeWindow() const override { return scene().flags.activeWindow; }
    void setActiveWindow(bool a) override { scene().flags.activeWindow = a; }
    bool adTimeAllowed() override { return s_.adTimeAllowed(false); }
    bool gameViewShown() const override {
        const auto* hand = windowOf(scene(), app::WindowRole::HandView);
        // Being on the scene is not enough for the game view: a hidden one does not hold back
        // adverts. The table screen below counts even when hidden.
        return onScene(scene(), hand) && hand->visible();
    }
    bool tableScreenOnScene() const override {
        return onScene(scene(), windowOf(scene(), app::WindowRole::TableScreen));
    }
    bool mainMenuOnScene() const override { return s_.menu_ && s_.menu_->onScene(); }
    bool noticeWindowShown() const override { return s_.menu_ && !s_.menu_->noticeHidden(); }
    void showMainMenu() override {
        if (s_.menu_) s_.menu_->show();
    }
    void cancelRewardOffer() override {
        if (s_.menu_) s_.menu_->showRewardUnavailable();
    }
    void addinterval(std::string_view method, double ms, const Value& args, bool repeating) override {
        // The controller itself is the target, so nothing is queued until lead_ is assigned.
        if (s_.lead_) s_.root_.addinterval(s_.lead_, std::string(method), ms, args, repeating ? app::kContinuu : app::kOneTime);
    }
    void removeinterval(std::string_view method) override {
        if (s_.lead_) s_.root_.removeinterval(s_.lead_, method);
    }
    void resetBonusTime() override { s_.resetBonusTime(); }
    void doRefreshAfterAd() override { s_.root_.doRefreshAfterAd(); }

    // --- BillingHost -----------------------------------------------------------------
    void log(const std::string& text) override { s_.log(text); }
    // The shop is used without a null check here and in the next two methods, so they must not be
    // called before the constructor has made it.
    bool shopOnScene() const override { return s_.shop_->onScene(); }
    void setShopPrices(const std::array<std::string, 6>& labels) override { s_.shop_->setPrices(labels); }
    void removeShop() override { s_.shop_->remove(); }
    void setStatusLine(const std::string& text) override { scene().kit().setStatusLine(text); }
    std::string useru() const override { return scene().identity.useru.toText(); }
    std::string username() const override { return scene().identity.username; }
    void onIOError() override { scene().links().startup().onIOError(); }
    // Copies the price labels and the store state to the root, so BillingFlow must call this after
    // each change for the root's copy to stay current.
    void billingChanged() override {
        s_.root_.billing.productPrice = s_.billing_->priceLabels();
        s_.root_.billing.storeInitialized = s_.billing_->storeInitialized();
    }
    // After a purchase the start-up data is requested again. The call time and GOTDATA are cleared
    // before mobilInit so that the request starts from a fresh state.
    void purchaseCredited() override {
        scene().switches.lastCallToGateway = 0;
        scene().flags.GOTDATA = false;
        // Starts the same gap as after an advert, so gogo shows no interstitial right after a
        // purchase.
        if (s_.lead_) s_.lead_->delayAds();
        scene().links().startup().mobilInit();
    }

    // --- PushHost --------------------------------------------------------------------
    bool mainMenuShown() const override { return s_.menu_ && s_.menu_->visibleNow(); }
    // Clears GOTDATA as a purchase does, but leaves lastCallToGateway and the advert gap alone.
    void reloadStartupData() override {
        scene().flags.GOTDATA = false;
        scene().links().startup().mobilInit();
    }

private:
    OnlineServices& s_;
};

// The hosts come first because billing, adverts and push all take a reference to them; billing
// precedes the shop, which takes a reference to it.
OnlineServices::OnlineServices(Platform p, app::AppRoot& root)
    : platform_(p), gateway_(p.http, p.settings), root_(root), hosts_(std::make_unique<Hosts>(*this)) {
    billing_ = std::make_unique<BillingFlow>(*hosts_, p.billing, gateway_, p.credentials, p.clock,
                                             platform::loadStorePublicKey(p.settings), app::AppConfig().versionNumber);
    shop_ = std::make_unique<Shop>(scene().kit(), *billing_);
    lead_ = std::make_shared<Lead>(*hosts_, platform_.ads, platform_.settings.get("adMediationAppKey"));
    lead_->setName("lll");
    root_.setAdvertObject(lead_);
    // lead_ must be assigned before this call, since firstFrame arms its tick through
    // Hosts::addinterval, which ignores a null controller. This is why the Lead constructor does
    // not do it.
    lead_->firstFrame();  // the scene and the root's queues exist by now
    push_ = std::make_shared<PushClass>(*hosts_, platform_.push, platform_.settings.get("pushAppId"));
    push_->setName("pC");
    root_.setPushObject(push_);
}

// Defined here, where Hosts is a complete type, as its unique_ptr requires. Members go in reverse
// order of declaration, so the shop goes before billing, and the hosts after both.
OnlineServices::~OnlineServices() = default;

// Dereferenced without a check, so the root must have a scene whenever a service or a host method
// runs.
app::Scene& OnlineServices::scene() const { return *root_.scena(); }

void OnlineServices::poll() {
    platform_.ads.poll();
    // The advert panel lies over everything the root shows.
    if (!adPanel_) {
        // Created on the first poll. The language is passed as a callback, so the panel can read
        // the current value instead of the one at creation.
        adPanel_ = AdPanelView::create(platform_.ads, [this] { return scene().identity.limba; });
        root_.addChild(adPanel_);
    }
    adPanel_->sync();
    // Children added later would cover the panel, so it is moved back to the last index: with five
    // children and the panel at 2, it goes to 4. The move is skipped when the panel is hidden,
    // detached or already last.
    if (adPanel_->visible() && adPanel_->parentRaw() == &root_ &&
        root_.getChildIndex(adPanel_) != root_.numChildren() - 1)
        root_.setChildIndex(adPanel_, root_.numChildren() - 1);
    platform_.billing.poll();
    platform_.push.poll();
}

void OnlineServices::StoreKitExample() { billing_->StoreKitExample(); }
void OnlineServices::purchaseSpell(const std::string& productId) { billing_->purchaseSpell(productId); }
void OnlineServices::reloadInventory() { billing_->reloadInventory(); }
void OnlineServices::showBanner() { goLead(); }

void OnlineServices::setAlias(const std::string& user, double credits, const std::string& limba) {
    push_->setAlias(user, credits, limba);
}

void OnlineServices::pushInit() { push_->initIt(); }

void OnlineServices::initInfoReclama() { scene().initInfoReclama(); }

void OnlineServices::log(const std::string& text) {
    auto& debuger = scene().debuger;
    if (!debuger) return;
    // The text is escaped so that a character such as < shows as itself; only the added line break
    // acts as markup. Without a debug field the entry is dropped.
    debuger->setHtmlText(debuger->htmlText() + platform::escapeHtml(text) + "<br />");
}

// The services:: prefix is needed here and in the next two methods: the plain name would find the
// member itself, not the free function.
void OnlineServices::goLead() { services::goLead(shop_->onScene(), scene().switches.arataLead, *lead_); }

bool OnlineServices::adTimeAllowed(bool mark) { return services::adTimeAllowed(scene().adTime, platform_.clock, mark); }

void OnlineServices::resetBonusTime() {
    // Passes the steps as callbacks: hide the loading screen, ask whether the wheel is shown, open
    // it. wheel_ is read when they run, so an unlinked wheel counts as not shown and opening it
    // does nothing.
    services::resetBonusTime({[this] { scene().hideLoading(); }, [this] { return wheel_ && wheel_->shown(); },
                              [this] {
                                  if (wheel_) wheel_->addRoata();
                              }});
}

void OnlineServices::addInfoReclama(const std::string& text) { hosts_->addInfoReclama(text); }

// The record is taken by value and moved on, so the caller keeps its own copy unless it moves it
// in.
void OnlineServices::sendTransAndroid(PurchaseRecord record) { billing_->sendTransAndroid(std::move(record)); }

}  // namespace services
