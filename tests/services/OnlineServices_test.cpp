// The online services inside a started root: the advert and push objects made through the
// root's hooks, the preload tick on the root's interval queue, a credited purchase reloading
// the start-up data, a notification on the main menu, and the purchase log.
#include "services/OnlineServices.h"

#include <gtest/gtest.h>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/notices/MenuNotice.h"
#include "app/notices/RateWindow.h"
#include "platform/Runtime.h"
#include "platform/device/FakeDeviceServices.h"
#include "platform/display/TextField.h"
#include "platform/standins/FakeAdMediation.h"
#include "platform/standins/FakeBilling.h"
#include "platform/standins/FakePushProvider.h"
#include "platform/standins/Vibrator.h"

using namespace platform;

namespace {

class OnlineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        online.install(hooks);
        hooks.scene.methods["mobilInit"] = [this](app::Scene&, const Value&) { ++mobilInits; };
        app::AppEnvironment env{runtime.timers(), clock, settings, device, vibrator, store, credentials, {}};
        root = app::AppRoot::create(env, hooks);
        runtime.stage().addChild(root);
        root->start();
        runtime.addPoller([this] { online.poll(); });
    }
    // The stage would otherwise keep the root, and with it the advert object, alive past the
    // fake services it listens to (members die in reverse order, the runtime last).
    void TearDown() override {
        runtime.stage().removeChild(root);
        root.reset();
    }
    app::Scene& scene() { return *root->scena(); }
    std::string diagnostics() { return scene().shO->data.text("infoReclama"); }

    ManualClock clock{0};
    Runtime runtime{Runtime::Options{}, clock};
    Settings settings = Settings::parse(
        "servicesHost = gw.test\nadMediationAppKey = ads-key\npushAppId = push-id\n");
    FakeDeviceServices device;
    FakeVibrator vibrator;
    FakeLocalStore store;
    FakeCredentialStore credentials;
    FakeAdMediation ads;
    FakeBilling billing;
    FakePushProvider push;
    FakeHttpClient http;
    services::OnlineServices online{{ads, billing, push, http, credentials, clock, settings}};
    app::AppHooks hooks;
    std::shared_ptr<app::AppRoot> root;
    int mobilInits = 0;
};

TEST_F(OnlineServicesTest, AdvertAndPushObjectsAreTheRootsChildren) {
    EXPECT_EQ(root->lll, online.lll());
    EXPECT_EQ(root->pC, online.pC());
    EXPECT_EQ(online.lll()->parent().get(), root.get());
    EXPECT_FALSE(online.lll()->visible());
}

TEST_F(OnlineServicesTest, PreloadTickRunsOnTheRootsIntervalQueue) {
    runtime.step(30 * 119);
    EXPECT_EQ(diagnostics().find("cannotTrycache;NoPreload"), std::string::npos);
    runtime.step(30 * 2);
    EXPECT_NE(diagnostics().find("#initads@"), std::string::npos);
    EXPECT_NE(diagnostics().find("#cannotTrycache;NoPreload"), std::string::npos);
    EXPECT_EQ(ads.appKey, "ads-key");
}

TEST_F(OnlineServicesTest, CreditedPurchaseReloadsTheStartupDataAfterTheGap) {
    scene().identity.username = "play1a2b3c4d";
    scene().identity.useru = 1001;
    scene().flags.GOTDATA = true;
    scene().switches.lastCallToGateway = 12345;
    scene().debuger = std::make_shared<TextField>();
    auto bought = FakeBilling::purchaseOf(std::string(kStoreProducts[3].id), 1);
    billing.script(FakeBilling::Call::Start, {FakeBilling::ready()});
    billing.script(FakeBilling::Call::Details, {FakeBilling::details({{bought.productId, "t", "d", "RON 20"}})});
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({})});
    billing.script(FakeBilling::Call::Purchase, {FakeBilling::purchased(bought.productId, 1)});
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({bought})});
    billing.script(FakeBilling::Call::Consume, {FakeBilling::consumed(bought)});
    root->invoke("StoreKitExample", {});
    runtime.step(4);
    EXPECT_EQ(root->billing.productPrice[3], "RON 20");
    EXPECT_TRUE(root->billing.storeInitialized);
    root->invoke("purchaseSpell", Value::array({bought.productId}));
    runtime.step(4);
    ASSERT_EQ(http.open().size(), 1u);
    const auto form = *form::decode(http.open()[0].request.body).data;
    EXPECT_EQ(form.get("uid"), "1001");
    EXPECT_EQ(form.get("username"), "play1a2b3c4d");
    http.respondBody(200, "errortxt=1");
    EXPECT_EQ(mobilInits, 1);
    EXPECT_FALSE(scene().flags.GOTDATA);
    EXPECT_EQ(scene().switches.lastCallToGateway, 0);
    EXPECT_FALSE(online.lll()->secondsCheck) << "no interstitial for one gap";
    const std::string log = scene().debuger->htmlText();
    EXPECT_NE(log.find("Did consume item:" + bought.productId + "<br />"), std::string::npos);
    EXPECT_EQ(log.find(bought.signature), std::string::npos);
}

TEST_F(OnlineServicesTest, NotificationOnTheVisibleMainMenuReloads) {
    push.status = PushAuthorisation::Authorised;
    online.pushInit();
    runtime.step(1);
    EXPECT_NE(diagnostics().find("#q0 @"), std::string::npos);
    push.inject({"t", "b", Value::object()});
    runtime.step(1);
    EXPECT_EQ(mobilInits, 0) << "no main menu";
    auto menu = std::make_shared<Sprite>();
    scene().windows.firstwin = menu;
    scene().addChild(menu);
    scene().flags.GOTDATA = true;
    push.inject({"t", "b", Value::object()});
    runtime.step(1);
    EXPECT_EQ(mobilInits, 1);
    EXPECT_FALSE(scene().flags.GOTDATA);
    online.setAlias("play1a2b3c4d", 7000, "ro");
    EXPECT_EQ(push.currentTags["credits"].toNumber(), 7000);
}

TEST_F(OnlineServicesTest, GoLeadStaysQuietWhileTheShopIsOpen) {
    scene().switches.arataLead = true;
    auto shop = std::make_shared<Sprite>();
    scene().windows.shopWin = shop;
    scene().addChild(shop);
    scene().invoke("goLead", {});
    EXPECT_TRUE(ads.calls.empty());
    shop->removeFromParent();
    scene().invoke("goLead", {});
    EXPECT_EQ(ads.calls, std::vector<FakeAdMediation::Call>{FakeAdMediation::Call::AskConsent})
        << "the first request after installation asks for consent";
}

TEST_F(OnlineServicesTest, ShopOpensWithTheStorePricesThatArrivedWhileItWasClosed) {
    scene().lists.langs[132] = "Shop";
    scene().lists.langs[247] = "Points";
    billing.script(FakeBilling::Call::Start, {FakeBilling::ready()});
    billing.script(FakeBilling::Call::Details,
                   {FakeBilling::details({{std::string(kStoreProducts[5].id), "t", "d", "USD 0.99"}})});
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({})});
    root->invoke("StoreKitExample", {});
    runtime.step(4);
    EXPECT_EQ(billing.calls.back().call, FakeBilling::Call::Inventory) << "details still load the inventory";
    scene().invoke("shopf", {});
    auto shop = std::dynamic_pointer_cast<services::ShopWindow>(scene().windows.shopWin);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->parent(), root->scena());
    EXPECT_EQ(shop->txt()->text(), "Shop");
    EXPECT_EQ(shop->txtPuncte2Title()->text(), "Points");
    EXPECT_EQ(shop->pretJoker(5)->text(), "USD 0.99");
    EXPECT_EQ(shop->pretJoker(0)->text(), kStoreProducts[0].defaultPrice);
    EXPECT_FALSE(shop->restoreBut()->visible()) << "the client is the Android build";
    shop->packf(2);
    EXPECT_EQ(billing.calls.back(), (FakeBilling::Recorded{FakeBilling::Call::Purchase, std::string(kStoreProducts[2].id)}));
    scene().invoke("shopf", {});
    EXPECT_EQ(shop->parent(), nullptr) << "a second opening replaces the window";
}

TEST_F(OnlineServicesTest, AdvertPanelLiesOverTheRoot) {
    runtime.step(1);
    ASSERT_TRUE(online.adPanel());
    EXPECT_FALSE(online.adPanel()->visible());
    ads.panelShown = AdPanel{AdPanel::Kind::Consent, "Personalised adverts", "Accept or decline"};
    runtime.step(1);
    EXPECT_TRUE(online.adPanel()->visible());
    EXPECT_EQ(root->getChildIndex(online.adPanel()), root->numChildren() - 1);
}

TEST_F(OnlineServicesTest, SecondRewardRequestWhileOneLoadsShowsTheNoAdvertNotice) {
    scene().lists.langs[256] = "No advert now";
    auto menu = std::make_shared<Sprite>();
    auto notice = app::RateWindow::create({});
    notice->setName("noticeWin");
    auto host = std::make_shared<app::MenuNoticeHost>();
    host->lang = [this](int i) { return scene().lists.langs[static_cast<std::size_t>(i)]; };
    app::initMenuNotice(*notice, host);
    notice->setVisible(false);
    menu->addChild(notice);
    scene().windows.firstwin = menu;
    scene().addChild(menu);
    scene().shO->data.set("showedUserConsent", 1);

    scene().invoke("startReward", {});
    EXPECT_EQ(ads.calls.back(), FakeAdMediation::Call::FetchRewarded);
    online.lll()->lastAdType = "reward";  // as after the consent dialog of a rewarded request
    scene().invoke("startReward", {});
    EXPECT_TRUE(notice->visible());
    EXPECT_EQ(notice->txt->text(), "No advert now");
    EXPECT_FALSE(notice->b1->visible());
}

}  // namespace
