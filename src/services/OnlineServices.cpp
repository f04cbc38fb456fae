#include "services/OnlineServices.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/DeferredQueue.h"
#include "app/Scene.h"
#include "platform/Log.h"
#include "platform/display/HtmlText.h"
#include "platform/display/TextField.h"
#include "platform/standins/StoreSignature.h"
#include "app/RootExtension.h"
#include "app/SceneServices.h"
#include "platform/Runtime.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/standins/LocalAdMediation.h"
#include "platform/standins/LocalPushProvider.h"
#include "platform/standins/SandboxBilling.h"
#include "services/AdvertScene.h"

namespace services {

using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// On the scene: set and attached to it.
bool onScene(const app::Scene& scene, const DisplayObjectPtr& w) { return w && w->parent().get() == &scene; }
// Shown: on the scene's displayed tree and visible.
bool shownOn(const DisplayObjectPtr& w) { return w && w->onStage() && w->visible(); }

bool invokeOn(const DisplayObjectPtr& target, std::string_view method, const Value& args = {}) {
    auto named = std::dynamic_pointer_cast<platform::NamedMethods>(target);
    return named && named->invoke(method, args);
}

}  // namespace

// The root and the scene as each service sees them.
class OnlineServices::Hosts final : public LeadHost, public BillingHost, public PushHost {
public:
    explicit Hosts(OnlineServices& s) : s_(s) {}

    app::Scene* scene() const { return s_.scene(); }
    std::shared_ptr<app::AppRoot> root() const { return s_.root(); }
    std::shared_ptr<platform::StoredObject> localStore() override {
        auto* sc = scene();
        return sc ? sc->shO : nullptr;
    }
    void addInfoReclama(const std::string& entry) override {
        AdDiagnostics(localStore(), s_.platform_.clock).addInfoReclama(entry);
    }
    void showLoading() override {
        if (auto* sc = scene()) sc->showLoading();
    }
    void hideLoading() override {
        if (auto* sc = scene()) sc->hideLoading();
    }
    DisplayObjectPtr mainMenu() const {
        auto* sc = scene();
        return sc ? sc->windows.firstwin : nullptr;
    }

    // --- LeadHost --------------------------------------------------------------------
    bool isVip() const override { return scene() && scene()->identity.isVip; }
    bool arataLead() const override { return scene() && scene()->switches.arataLead; }
    double preloadAds() const override { return scene() ? scene()->switches.preloadAds : 0; }
    double timpIntreReclame() const override { return scene() ? scene()->switches.timpIntreReclame : 20000; }
    void setTimpIntreReclame(double ms) override {
        if (auto* sc = scene()) sc->switches.timpIntreReclame = ms;
    }
    bool activeWindow() const override { return scene() && scene()->flags.activeWindow; }
    void setActiveWindow(bool a) override {
        if (auto* sc = scene()) sc->flags.activeWindow = a;
    }
    bool adTimeAllowed() override { return s_.adTimeAllowed(false); }
    bool gameViewShown() const override {
        auto* sc = scene();
        return sc && onScene(*sc, sc->windows.joc) && sc->windows.joc->visible();
    }
    bool tableScreenOnScene() const override { return scene() && onScene(*scene(), scene()->windows.tableWin); }
    bool mainMenuOnScene() const override { return scene() && onScene(*scene(), mainMenu()); }
    bool noticeWindowShown() const override {
        auto n = notice();
        return n && n->visible();
    }
    void showMainMenu() override {
        if (auto menu = mainMenu()) menu->setVisible(true);
    }
    void cancelRewardOffer() override {
        // The main menu's notice: configured as "no rewarded advert" and shown.
        invokeOn(notice(), "cancelReward");
    }
    DisplayObjectPtr notice() const {
        auto menu = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(mainMenu());
        return menu ? menu->getChildByName("noticeWin") : nullptr;
    }
    void addinterval(std::string_view method, double ms, const Value& args, bool repeating) override {
        if (auto r = root(); r && s_.lead_)
            r->addinterval(s_.lead_, std::string(method), ms, args, repeating ? app::kContinuu : app::kOneTime);
    }
    void removeinterval(std::string_view method) override {
        if (auto r = root(); r && s_.lead_) r->removeinterval(s_.lead_, method);
    }
    void resetBonusTime() override { s_.resetBonusTime(); }
    void doRefreshAfterAd() override {
        if (auto r = root()) r->doRefreshAfterAd();
    }

    // --- BillingHost -----------------------------------------------------------------
    void log(const std::string& text) override { s_.log(text); }
    bool shopOnScene() const override { return scene() && onScene(*scene(), scene()->windows.shopWin); }
    void setShopPrices(const std::array<std::string, 6>& labels) override {
        auto* sc = scene();
        if (auto shop = sc ? std::dynamic_pointer_cast<ShopWindow>(sc->windows.shopWin) : nullptr) shop->setPrices(labels);
    }
    void removeShop() override {
        if (auto* sc = scene(); sc && sc->windows.shopWin) {
            sc->windows.shopWin->removeFromParent();
            sc->windows.shopWin.reset();
        }
    }
    void setStatusLine(const std::string& text) override {
        if (auto* sc = scene(); sc && sc->statInfo) sc->statInfo->setText(text);
    }
    std::string useru() const override { return scene() ? scene()->identity.useru.toText() : std::string(); }
    std::string username() const override { return scene() ? scene()->identity.username : std::string(); }
    void onIOError() override {
        if (auto* sc = scene()) sc->invoke("onIOError", {});
    }
    void purchaseCredited() override {
        auto* sc = scene();
        if (!sc) return;
        sc->switches.lastCallToGateway = 0;
        sc->flags.GOTDATA = false;
        if (s_.lead_) s_.lead_->delayAds();
        sc->invoke("mobilInit", {});
    }

    // --- PushHost --------------------------------------------------------------------
    bool mainMenuShown() const override { return shownOn(mainMenu()); }
    void reloadStartupData() override {
        auto* sc = scene();
        if (!sc) return;
        sc->flags.GOTDATA = false;
        sc->invoke("mobilInit", {});
    }

private:
    OnlineServices& s_;
};

OnlineServices::OnlineServices(Platform p)
    : platform_(p), gateway_(p.http, p.settings), hosts_(std::make_unique<Hosts>(*this)) {
    billing_ = std::make_unique<BillingFlow>(*hosts_, p.billing, gateway_, p.credentials, p.clock,
                                             platform::loadStorePublicKey(p.settings), app::AppConfig().versionNumber);
}

OnlineServices::~OnlineServices() = default;

app::Scene* OnlineServices::scene() const {
    auto r = root();
    return r ? r->scena().get() : nullptr;
}

void OnlineServices::install(app::AppHooks& hooks) {
    hooks.root.makeAdvertObject = [this](app::AppRoot& root) -> DisplayObjectPtr {
        root_ = std::static_pointer_cast<app::AppRoot>(root.self());
        lead_ = std::make_shared<Lead>(*hosts_, platform_.ads, platform_.settings.get("adMediationAppKey"));
        lead_->setName("lll");
        lead_->firstFrame();  // the scene and the root's queues exist by now
        return lead_;
    };
    hooks.root.makePushObject = [this](app::AppRoot&) -> DisplayObjectPtr {
        push_ = std::make_shared<PushClass>(*hosts_, platform_.push, platform_.settings.get("pushAppId"));
        push_->setName("pC");
        return push_;
    };
    auto& r = hooks.root.methods;
    r["StoreKitExample"] = [this](app::AppRoot&, const Value&) { StoreKitExample(); };
    r["purchaseSpell"] = [this](app::AppRoot&, const Value& a) { purchaseSpell(a[0].toText()); };
    r["consumeSpell"] = [this](app::AppRoot&, const Value& a) { billing_->consumeSpell(a[0].toText()); };
    r["reloadInventory"] = [this](app::AppRoot&, const Value&) { reloadInventory(); };
    r["loadItemDetails"] = [this](app::AppRoot&, const Value&) { billing_->loadItemDetails(); };
    r["showBanner"] = [this](app::AppRoot&, const Value&) { showBanner(); };
    r["setAlias"] = [this](app::AppRoot&, const Value& a) { setAlias(a[0].toText(), a[1].toNumber(), a[2].toText()); };
    r["log"] = [this](app::AppRoot&, const Value& a) { log(a[0].toText()); };
    auto& s = hooks.scene.methods;
    s["goLead"] = [this](app::Scene&, const Value&) { goLead(); };
    // The main menu's bonus offer.
    s["startReward"] = [this](app::Scene&, const Value&) {
        if (lead_) lead_->startReward();
    };
    s["adTimeAllowed"] = [this](app::Scene&, const Value& a) { adTimeAllowed(a[0].truthy()); };
    s["resetBonusTime"] = [this](app::Scene&, const Value&) { resetBonusTime(); };
    s["addInfoReclama"] = [this](app::Scene&, const Value& a) { addInfoReclama(a[0].toText()); };
    s["shopf"] = [this](app::Scene&, const Value&) { shopf(); };
}

void OnlineServices::link(app::SceneServices& scene) {
    scene.links.advertActivated = [this] { advertActivated(); };
    scene.links.advertDeactivated = [this] { advertDeactivated(); };
}

void OnlineServices::shopf() {
    auto r = root();
    auto* sc = scene();
    if (!r || !sc) return;
    const auto& l = sc->lists;
    ShopWindow::Hooks hooks{[sc] { sc->showLoading(); }, [this](const std::string& id) { purchaseSpell(id); },
                            [this] { StoreKitExample(); }};
    const app::ScreenOffsets fit = r->fitting.offsets();
    auto shop = services::shopf(*sc, sc->windows.shopWin, std::move(hooks), {l.lang(132), l.lang(247), l.lang(33)},
                                billing_->priceLabels(), fit);
    shop->firstFrame(r->config().operatingSystem == "android", sc->switches.arataRestoreBut);
}

void OnlineServices::poll() {
    platform_.ads.poll();
    // The advert panel lies over everything the root shows.
    if (auto r = root()) {
        if (!adPanel_) {
            adPanel_ = AdPanelView::create(platform_.ads, [this] {
                auto* sc = scene();
                return sc ? sc->identity.limba : std::string("en");
            });
            r->addChild(adPanel_);
        }
        adPanel_->sync();
        if (adPanel_->visible() && adPanel_->parent() == r && r->getChildIndex(adPanel_) != r->numChildren() - 1)
            r->setChildIndex(adPanel_, r->numChildren() - 1);
    }
    platform_.billing.poll();
    platform_.push.poll();
    // The root keeps the billing state under its own names.
    if (auto r = root()) {
        r->billing.productPrice = billing_->priceLabels();
        r->billing.storeInitialized = billing_->storeInitialized();
    }
}

void OnlineServices::StoreKitExample() { billing_->StoreKitExample(); }
void OnlineServices::purchaseSpell(const std::string& productId) { billing_->purchaseSpell(productId); }
void OnlineServices::reloadInventory() { billing_->reloadInventory(); }
void OnlineServices::showBanner() { goLead(); }

void OnlineServices::setAlias(const std::string& user, double credits, const std::string& limba) {
    if (push_) push_->setAlias(user, credits, limba);
}

void OnlineServices::pushInit() {
    if (push_) push_->initIt();
}

void OnlineServices::initInfoReclama() {
    if (auto* sc = scene()) sc->initInfoReclama();
}

void OnlineServices::log(const std::string& text) {
    auto* sc = scene();
    if (!sc || !sc->debuger) return;
    sc->debuger->setHtmlText(sc->debuger->htmlText() + platform::escapeHtml(text) + "<br />");
}

void OnlineServices::goLead() {
    auto* sc = scene();
    if (!sc || !lead_) return;
    services::goLead(onScene(*sc, sc->windows.shopWin), sc->switches.arataLead, *lead_);
}

bool OnlineServices::adTimeAllowed(bool mark) {
    auto* sc = scene();
    return sc && services::adTimeAllowed(sc->adTime, platform_.clock, mark);
}

void OnlineServices::resetBonusTime() {
    auto* sc = scene();
    if (!sc) return;
    services::resetBonusTime({[sc] { sc->hideLoading(); }, [sc] { return shownOn(sc->windows.roataWin); },
                              [sc] { sc->invoke("addRoata", {}); }});
}

void OnlineServices::addInfoReclama(const std::string& text) { hosts_->addInfoReclama(text); }

void OnlineServices::sendTransAndroid(PurchaseRecord record) { billing_->sendTransAndroid(std::move(record)); }

void OnlineServices::advertActivated() {
    if (lead_) lead_->activated();
}

void OnlineServices::advertDeactivated() {
    if (lead_) lead_->deactivated();
}

namespace {

struct DesktopOnline {
    DesktopOnline(const platform::Settings& settings, const platform::Clock& clock)
        : ads(settings),
          billing(settings, clock),
          http(platform::CurlHttpClient::optionsFrom(settings)),
          credentials(platform::makeCredentialStore()),
          online({ads, billing, push, http, *credentials, clock, settings}) {}
    platform::LocalAdMediation ads;
    platform::SandboxBilling billing;
    platform::LocalPushProvider push;
    platform::CurlHttpClient http;
    std::unique_ptr<platform::CredentialStore> credentials;
    OnlineServices online;
};

}  // namespace

OnlineServices* registerOnlineServices(const platform::Settings& settings, const platform::Clock& clock) {
    static std::unique_ptr<DesktopOnline> desktop;
    if (desktop) return &desktop->online;
    desktop = std::make_unique<DesktopOnline>(settings, clock);
    DesktopOnline* d = desktop.get();
    app::RootExtension ext;
    ext.beforeCreate = [d](app::AppHooks& hooks, const app::AppEnvironment&, platform::Runtime& runtime) {
        d->online.install(hooks);
        runtime.addPoller([d] {
            d->http.poll();
            d->online.poll();
        });
    };
    ext.afterStart = [d](const std::shared_ptr<app::AppRoot>&, const std::shared_ptr<app::SceneServices>& scene) {
        if (scene) d->online.link(*scene);
    };
    app::rootExtensions().push_back(std::move(ext));
    return &d->online;
}

}  // namespace services
