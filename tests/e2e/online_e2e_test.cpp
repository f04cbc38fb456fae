// Buying a chip pack against the test peer, with the whole client headless in this process:
// the shop's pack button buys through the billing sandbox, the consumed purchase's receipt
// goes to the peer's purchase script, which checks its signature and credits the pack once,
// and the start-up data reloaded after the credit shows the new balance on the main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "platform/standins/Billing.h"
#include "platform/standins/SandboxBilling.h"
#include "platform/standins/StoreSignature.h"
#include "services/FormatNumar.h"
#include "services/OnlineServices.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class OnlineE2ETest : public ClientFixture {
protected:
    // The sandbox signs with the peer's store key, whose public half the peer checks with.
    void configure(platform::Settings& s) override { s.set("storeSandboxPrivateKey", runDir() + "/store-private.pem"); }
    services::OnlineServices& online() { return client->online(); }
};

TEST_F(OnlineE2ETest, BuyingAPackCreditsTheBalanceShownOnTheMainMenuAfterTheReload) {
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return online().billing().storeInitialized(); }, 5s));
    const double before = scene().balances.credits;
    ASSERT_GT(before, 0.1);

    auto shop = online().shop().shopf();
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
    EXPECT_FALSE(online().shop().shopWin) << "a completed consumption closes the shop";

    // The credit reloads the start-up data; its reply carries the new balance.
    ASSERT_TRUE(runUntil([&] { return scene().balances.credits == before + 50000 && menuShown(); }, 20s))
        << scene().balances.credits << "\n" << peerOutput();
    ASSERT_TRUE(runUntil([&] { return scene().balances.creditsBefore == before + 50000; }, 20s));
    runtime->runFrame();
    EXPECT_EQ(client->mainMenu().firstwin.get()->label("bar2"),
              scene().lists.langs[234] + ": " + services::formatNumar(platform::numberToText(before + 50000)));
    EXPECT_TRUE(online().billing().pendingPurchases().arrayRef().empty()) << "answered, so nothing is kept";
    EXPECT_FALSE(online().lll()->secondsCheck) << "no interstitial for one gap after a credit";
}

TEST_F(OnlineE2ETest, TwoPurchasesOwnedAtTheStartAreBothCreditedInOneRun) {
    // An earlier run bought two packs and stopped before the store consumed them.
    {
        std::string error;
        auto earlierSettings = platform::Settings::loadFile(clientSettingsFile(), &error);
        ASSERT_TRUE(earlierSettings) << error;
        configure(*earlierSettings);
        platform::SandboxBilling earlier(*earlierSettings, clock, tempDir() + "/store-sandbox.txt");
        ASSERT_TRUE(earlier.supported());
        earlier.start(platform::loadStorePublicKey(*earlierSettings));
        earlier.purchase(std::string(platform::kStoreProducts[5].id));  // 50 000 chips
        earlier.purchase(std::string(platform::kStoreProducts[4].id));  // 100 000 chips
        earlier.poll();
    }
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << peerOutput();
    const double before = scene().balances.credits;
    ASSERT_GT(before, 0.1);
    // The first is consumed once billing starts; the reload after its credit takes up the second.
    ASSERT_TRUE(runUntil([&] { return scene().balances.credits == before + 150000 && menuShown(); }, 30s))
        << scene().balances.credits << "\n" << peerOutput();
    EXPECT_TRUE(online().billing().pendingPurchases().arrayRef().empty());
}

}  // namespace
}  // namespace e2e
