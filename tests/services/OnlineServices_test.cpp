// The online services inside a started root: the advert and push objects they give the root,
// the preload tick on the root's interval queue, a credited purchase reloading the start-up
// data, a notification on the main menu, the shop, and the purchase log.
#include "services/OnlineServices.h"

#include <gtest/gtest.h>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/support/AppFixture.h"
#include "platform/display/TextField.h"
#include "platform/standins/FakeAdMediation.h"
#include "platform/standins/FakeBilling.h"
#include "platform/standins/FakePushProvider.h"

using namespace platform;

namespace {

// The main menu and the bonus wheel as the adverts and push see them.
struct FakeMenu : services::MainMenuPort {
    bool shown() const override { return present; }
    // Being on the scene is not enough here: a hidden menu counts as shown but not as visible now.
    bool visibleNow() const override { return present && visible; }
    bool onScene() const override { return present; }
    void remove() override { present = false; }
    void hide() override { visible = false; }
    void show() override { visible = true; }
    void build(const Value&) override {}
    void refresh(const Value&) override {}
    bool noticeHidden() const override { return !noticeShown; }
    void pressBonus() override {}
    void showRewardUnavailable() override { ++rewardUnavailable; }
    // The menu starts absent, so a test that needs one has to set present.
    bool present = false, visible = true, noticeShown = false;
    int rewardUnavailable = 0;
};
struct FakeWheel : services::BonusWheelPort {
    bool shown() const override { return open; }
    // This counts the request and leaves open as it is; a test sets open itself to stand for a
    // wheel on the scene.
    void addRoata() override { ++opened; }
    bool open = false;
    int opened = 0;
};

class OnlineServicesTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        // The key and the id given here should reach the providers unchanged; the preload test
        // looks for "ads-key" on the advert provider.
        settings = Settings::parse("servicesHost = gw.test\nadMediationAppKey = ads-key\npushAppId = push-id\n");
        make();
        online = std::make_unique<services::OnlineServices>(
            services::OnlineServices::Platform{ads, billing, push, http, credentials, clock, settings}, *root);
        // The menu and wheel are linked before the root starts, so the services have both ports
        // from the first frame on.
        online->link(menu, wheel);
        startRoot();
        // Scripted answers and injected notifications are delivered from this poll, so a test has
        // to step the runtime before it sees their effect.
        poller = runtime.addPoller([this] { online->poll(); });
    }
    // The root, and with it the advert object, goes before the fake services it listens to.
    void TearDown() override {
        // The poller goes first, because its call uses the online services while the rest is being
        // taken down.
        runtime.removePoller(poller);
        root->removeFromParent();
        root.reset();
    }
    // This is the raw log as stored, time stamps included, so tests search it for "#entry" and do
    // not compare it whole.
    std::string diagnostics() { return scene().shO->data.text("infoReclama"); }

    FakeAdMediation ads;
    FakeBilling billing;
    FakePushProvider push;
    FakeHttpClient http;
    FakeMenu menu;
    FakeWheel wheel;
    std::unique_ptr<services::OnlineServices> online;
    platform::Runtime::PollerId poller = 0;
};

TEST_F(OnlineServicesTest, AdvertAndPushObjectsAreTheRootsChildren) {
    EXPECT_EQ(root->lll, online->lll());
    EXPECT_EQ(root->pC, online->pC());
    EXPECT_EQ(root->getChildIndex(root->lll), 2) << "after the background and the scene";
    EXPECT_EQ(online->lll()->parent().get(), root.get());
    EXPECT_FALSE(online->lll()->visible());
}

TEST_F(OnlineServicesTest, PreloadTickRunsOnTheRootsIntervalQueue) {
    // At 30 frames a second this is 119 s, one second short of the tick; the next 60 frames carry
    // it past 120 s.
    runtime.step(30 * 119);
    EXPECT_EQ(diagnostics().find("cannotTrycache;NoPreload"), std::string::npos);
    runtime.step(30 * 2);
    // The '@' after the entry opens the stamp of the following one, so initads was not the last
    // thing written.
    EXPECT_NE(diagnostics().find("#initads@"), std::string::npos);
    EXPECT_NE(diagnostics().find("#cannotTrycache;NoPreload"), std::string::npos);
    EXPECT_EQ(ads.appKey, "ads-key");
}

TEST_F(OnlineServicesTest, CreditedPurchaseReloadsTheStartupDataAfterTheGap) {
    scene().identity.username = "play1a2b3c4d";
    scene().identity.useru = 1001;
    // The flag and the gateway time get values other than their reset ones, so that the reset by
    // the reload can be seen.
    scene().flags.GOTDATA = true;
    scene().switches.lastCallToGateway = 12345;
    scene().debuger = std::make_shared<TextField>();
    auto bought = FakeBilling::purchaseOf(std::string(kStoreProducts[3].id), 1);
    // The store set-up runs as a chain of start, product details and inventory, with one scripted
    // answer for each step.
    billing.script(FakeBilling::Call::Start, {FakeBilling::ready()});
    billing.script(FakeBilling::Call::Details, {FakeBilling::details({{bought.productId, "t", "d", "RON 20"}})});
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({})});
    billing.script(FakeBilling::Call::Purchase, {FakeBilling::purchased(bought.productId, 1)});
    // Second answer for the inventory: the first, empty one belongs to the set-up, and this one
    // shows the bought item after the purchase so that it can be consumed.
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({bought})});
    billing.script(FakeBilling::Call::Consume, {FakeBilling::consumed(bought)});
    online->StoreKitExample();
    runtime.step(4);
    // The answer held a single product, and its price lands at that product's own index in
    // kStoreProducts.
    EXPECT_EQ(root->billing.productPrice[3], "RON 20");
    EXPECT_TRUE(root->billing.storeInitialized);
    online->purchaseSpell(bought.productId);
    runtime.step(4);
    // The purchase is reported to the server in one request that names the player by id and user
    // name.
    ASSERT_EQ(http.open().size(), 1u);
    const auto form = *form::decode(http.open()[0].request.body).data;
    EXPECT_EQ(form.get("uid"), "1001");
    EXPECT_EQ(form.get("username"), "play1a2b3c4d");
    // The reload hangs on this answer; until it arrives the purchase is not credited.
    http.respondBody(200, "errortxt=1");
    EXPECT_EQ(startup.mobilInits, 1);
    EXPECT_FALSE(scene().flags.GOTDATA);
    EXPECT_EQ(scene().switches.lastCallToGateway, 0);
    EXPECT_FALSE(online->lll()->secondsCheck) << "no interstitial for one gap";
    const std::string log = scene().debuger->htmlText();
    EXPECT_NE(log.find("Did consume item:" + bought.productId + "<br />"), std::string::npos);
    // The purchase log is readable on the screen, so the signature of the purchase must not appear
    // in it.
    EXPECT_EQ(log.find(bought.signature), std::string::npos);
}

TEST_F(OnlineServicesTest, NotificationOnTheVisibleMainMenuReloads) {
    push.status = PushAuthorisation::Authorised;
    online->pushInit();
    runtime.step(1);
    // The push trace goes into the same log as the adverts. The space belongs to the entry, before
    // the '@' of the next stamp.
    EXPECT_NE(diagnostics().find("#q0 @"), std::string::npos);
    // The fake menu is still absent, so this notification is received without a reload.
    push.inject({"t", "b", Value::object()});
    runtime.step(1);
    EXPECT_EQ(startup.mobilInits, 0) << "no main menu";
    menu.present = true;
    scene().flags.GOTDATA = true;
    push.inject({"t", "b", Value::object()});
    runtime.step(1);
    EXPECT_EQ(startup.mobilInits, 1);
    EXPECT_FALSE(scene().flags.GOTDATA);
    online->setAlias("play1a2b3c4d", 7000, "ro");
    // The tags are sent during the setAlias call, without another frame.
    EXPECT_EQ(push.currentTags["credits"].toNumber(), 7000);
}

TEST_F(OnlineServicesTest, GoLeadStaysQuietWhileTheShopIsOpen) {
    scene().switches.arataLead = true;
    auto shop = online->shop().shopf();
    // Calls made while the root started are dropped, so that what remains comes from goLead.
    ads.calls.clear();
    online->goLead();
    EXPECT_TRUE(ads.calls.empty());
    // Taking the window off its parent is enough for the shop to count as closed.
    shop->removeFromParent();
    online->goLead();
    EXPECT_EQ(ads.calls, std::vector<FakeAdMediation::Call>{FakeAdMediation::Call::AskConsent})
        << "the first request after installation asks for consent";
}

TEST_F(OnlineServicesTest, ShopOpensWithTheStorePricesThatArrivedWhileItWasClosed) {
    // The window takes its captions from the language list, so the two used below are filled in
    // before it is built.
    scene().lists.langs[132] = "Shop";
    scene().lists.langs[247] = "Points";
    billing.script(FakeBilling::Call::Start, {FakeBilling::ready()});
    billing.script(FakeBilling::Call::Details,
                   {FakeBilling::details({{std::string(kStoreProducts[5].id), "t", "d", "USD 0.99"}})});
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({})});
    online->StoreKitExample();
    // The prices arrive in these frames, while there is no shop window to show them, and have to
    // be kept until one opens.
    runtime.step(4);
    EXPECT_EQ(billing.calls.back().call, FakeBilling::Call::Inventory) << "details still load the inventory";
    auto shop = online->shop().shopf();
    EXPECT_EQ(online->shop().shopWin.get(), shop);
    EXPECT_EQ(shop->parent(), root->scena());
    EXPECT_EQ(shop->txt()->text(), "Shop");
    EXPECT_EQ(shop->txtPuncte2Title()->text(), "Points");
    EXPECT_EQ(shop->pretJoker(5)->text(), "USD 0.99");
    // The store answered for product 5 alone, so product 0 falls back to its default price.
    EXPECT_EQ(shop->pretJoker(0)->text(), kStoreProducts[0].defaultPrice);
    EXPECT_FALSE(shop->restoreBut()->visible()) << "the client is the Android build";
    // The button's index picks the product directly: 2 leads to a purchase of kStoreProducts[2].
    shop->packf(2);
    EXPECT_EQ(billing.calls.back(), (FakeBilling::Recorded{FakeBilling::Call::Purchase, std::string(kStoreProducts[2].id)}));
    online->shop().shopf();
    EXPECT_EQ(shop->parent(), nullptr) << "a second opening replaces the window";
}

TEST_F(OnlineServicesTest, AdvertPanelLiesOverTheRoot) {
    // The panel exists after the first frame, hidden because no advert has asked for it.
    runtime.step(1);
    ASSERT_TRUE(online->adPanel());
    EXPECT_FALSE(online->adPanel()->visible());
    ads.showPanel(AdPanel{AdPanel::Kind::Consent, "Personalised adverts", "Accept or decline"});
    runtime.step(1);
    EXPECT_TRUE(online->adPanel()->visible());
    // The last child is drawn on top, so the panel has to hold the highest index to cover the rest
    // of the root.
    EXPECT_EQ(root->getChildIndex(online->adPanel()), root->numChildren() - 1);
}

TEST_F(OnlineServicesTest, AFrameWhereNothingChangedRebuildsNeitherPricesNorTheAdvertPanel) {
    billing.script(FakeBilling::Call::Start, {FakeBilling::ready()});
    billing.script(FakeBilling::Call::Details,
                   {FakeBilling::details({{std::string(kStoreProducts[1].id), "t", "d", "USD 9"}})});
    billing.script(FakeBilling::Call::Inventory, {FakeBilling::inventory({})});
    online->StoreKitExample();
    runtime.step(4);
    ASSERT_EQ(root->billing.productPrice[1], "USD 9");
    root->billing.productPrice[1] = "as kept";  // a frame that copied the prices again would undo this
    // The fake counts how often its panel is read, which tells a skipped frame from one that
    // rebuilt the same content.
    const int reads = ads.panelReads;
    runtime.step(10);
    EXPECT_EQ(root->billing.productPrice[1], "as kept");
    EXPECT_EQ(ads.panelReads, reads) << "the advert panel is not looked at again";
    ads.showPanel(AdPanel{AdPanel::Kind::Interstitial, "Advert", "Close it"});
    runtime.step(10);
    // One change costs one read over ten frames, so the later frames found nothing new.
    EXPECT_EQ(ads.panelReads, reads + 1);
    EXPECT_TRUE(online->adPanel()->visible());
}

TEST_F(OnlineServicesTest, SecondRewardRequestWhileOneLoadsShowsTheNoAdvertNotice) {
    menu.present = true;
    // With consent already recorded, the request goes straight to the fetch. No answer is
    // scripted, so that load stays open for the second request.
    scene().shO->data.set("showedUserConsent", 1);
    online->lll()->startReward();
    EXPECT_EQ(ads.calls.back(), FakeAdMediation::Call::FetchRewarded);
    online->lll()->lastAdType = "reward";  // as after the consent dialog of a rewarded request
    online->lll()->startReward();
    // The refused second request travels from Lead through the services to the menu's notice.
    EXPECT_EQ(menu.rewardUnavailable, 1);
}

TEST_F(OnlineServicesTest, ARewardOpensTheWheelOnce) {
    online->resetBonusTime();
    EXPECT_EQ(wheel.opened, 1);
    // The fake wheel does not open itself, so the test marks it open before the second reward.
    wheel.open = true;
    online->resetBonusTime();
    EXPECT_EQ(wheel.opened, 1) << "an open wheel is not opened again";
}

}  // namespace
