// Buying a chip pack against the test peer, with the whole client headless in this process:
// the shop's pack button buys through the billing sandbox, the consumed purchase's receipt
// goes to the peer's purchase script, which checks its signature and credits the pack once,
// and the start-up data reloaded after the credit shows the new balance on the main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "e2e/support/PeerFixture.h"
#include "lobby/startup/ClientStartup.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/display/TextField.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/standins/LocalAdMediation.h"
#include "platform/standins/LocalPushProvider.h"
#include "platform/standins/SandboxBilling.h"
#include "platform/standins/Vibrator.h"
#include "services/FormatNumar.h"
#include "services/OnlineServices.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class OnlineE2ETest : public PeerFixture {
protected:
    void launch() {
        std::string error;
        auto loaded = platform::Settings::loadFile(clientSettingsFile(), &error);
        ASSERT_TRUE(loaded) << error;
        settings = std::make_unique<platform::Settings>(std::move(*loaded));
        // The sandbox signs with the peer's store key, whose public half the peer checks with.
        settings->set("storeSandboxPrivateKey", runDir() + "/store-private.pem");
        platform::Runtime::Options options;
        options.headless = true;
        runtime = std::make_unique<platform::Runtime>(options, clock);
        device = std::make_unique<platform::DesktopDeviceServices>(platform::ScreenSize{1088, 640}, *settings, clock);
        http = std::make_shared<platform::CurlHttpClient>(platform::CurlHttpClient::optionsFrom(*settings));
        runtime->addPoller([h = http] { h->poll(); });
        ads = std::make_unique<platform::LocalAdMediation>(*settings);
        billing = std::make_unique<platform::SandboxBilling>(*settings, clock, tempDir() + "/store-sandbox.txt");
        online = std::make_unique<services::OnlineServices>(
            services::OnlineServices::Platform{*ads, *billing, push, *http, credentials, clock, *settings});
        startup = lobby::ClientStartup::create(http);
        startup->setOnline(online.get());
        app::AppEnvironment env{runtime->timers(), clock, *settings, *device, vibrator, store, credentials, {}};
        app::AppHooks hooks;
        online->install(hooks);
        startup->install(hooks, env);
        root = app::AppRoot::create(env, std::move(hooks));
        runtime->stage().addChild(root);
        root->start();
        startup->attach(root);
        runtime->addPoller([o = online.get()] { o->poll(); });
    }
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            runtime->runFrame();
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    bool menuShown() const { return startup->menu() && startup->menu()->shown(); }
    app::Scene& scene() { return *root->scena(); }

    platform::SystemClock clock;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    platform::DesktopVibrator vibrator;
    platform::LocalPushProvider push;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<platform::DesktopDeviceServices> device;
    std::shared_ptr<platform::CurlHttpClient> http;
    std::unique_ptr<platform::LocalAdMediation> ads;
    std::unique_ptr<platform::SandboxBilling> billing;
    std::unique_ptr<services::OnlineServices> online;
    std::shared_ptr<lobby::ClientStartup> startup;
    std::shared_ptr<app::AppRoot> root;
};

TEST_F(OnlineE2ETest, BuyingAPackCreditsTheBalanceShownOnTheMainMenuAfterTheReload) {
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return online->billing().storeInitialized(); }, 5s));
    const double before = scene().balances.credits;
    ASSERT_GT(before, 0.1);

    scene().invoke("shopf", {});
    auto shop = std::dynamic_pointer_cast<services::ShopWindow>(scene().windows.shopWin);
    ASSERT_TRUE(shop);
    // The last pack: 50 000 chips.
    shop->packf(5);
    auto receipt = [&] {
        std::optional<platform::Value> r;
        runUntil([&] { return (r = waitForRequest("/php/gatewayPurchaseAndroid.php", 1ms)).has_value(); }, 15s);
        return r;
    }();
    ASSERT_TRUE(receipt) << peerOutput();
    EXPECT_EQ(receipt->text("productId"), std::string(platform::kStoreProducts[5].id));
    EXPECT_EQ(receipt->text("username"), scene().identity.username);
    EXPECT_FALSE(scene().windows.shopWin) << "a completed consumption closes the shop";

    // The credit reloads the start-up data; its reply carries the new balance.
    ASSERT_TRUE(runUntil([&] { return scene().balances.credits == before + 50000 && menuShown(); }, 20s))
        << scene().balances.credits << "\n" << peerOutput();
    ASSERT_TRUE(runUntil([&] { return scene().balances.creditsBefore == before + 50000; }, 20s));
    runtime->runFrame();
    EXPECT_EQ(startup->menu()->firstwin()->label("bar2"),
              scene().lists.langs[234] + ": " + services::formatNumar(platform::numberToText(before + 50000)));
    EXPECT_TRUE(online->billing().pendingPurchases().arrayRef().empty()) << "answered, so nothing is kept";
    EXPECT_FALSE(online->lll()->secondsCheck) << "no interstitial for one gap after a credit";
}

}  // namespace
}  // namespace e2e
