// Fuzzes the start-up reply handler: any bytes the gateway sends, once decoded as a form,
// are handled in full mode and then in refresh mode without crashing, and the text table
// keeps its 410 slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Clock.h"
#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"
#include "platform/net/HttpClient.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"
#include "services/startup/StartupFlow.h"

namespace {

// Runs one StartupFlow against stub ports and fakes, feeding it the same decoded form twice. The
// stubs ignore nearly everything; the status text and whether the menu exists are remembered,
// because the flow can ask for them back. These objects are built anew for each input, so they
// carry nothing from one run to the next. Nothing here answers the fake HTTP client, so requests
// the flow makes through it get no reply.
struct QuietScene final : services::StartupScene {
    void startActionSoon(int) override {}
    void stopStartAction() override {}
    void stopResize() override {}
    void addthread(const std::string&, const platform::Value&) override {}
    void showLoading() override {}
    void hideLoading() override {}
    // Fixed at true whatever showLoading and hideLoading did before, so the flow sees a loading
    // screen in both passes.
    bool loadingShown() const override { return true; }
    std::string statusText() const override { return status; }
    void setStatus(const std::string& html) override { status = html; }
    void showExitButton() override {}
    void addInformationWin(const app::informationMessage&) override {}
    void closeInformationWin() override {}
    void cleanVars() override {}
    void cleanWindows() override {}
    void closeLobbyAndTable() override {}
    bool gameViewShown() const override { return false; }
    bool tableOrRoomsShown() const override { return false; }
    void showPrizeNotice(double, const std::string&) override {}
    void raiseTopLayers() override {}
    void raiseOverlayAndExit() override {}
    // Written by setStatus and returned by statusText, so the flow reads back the text it last
    // set.
    std::string status;
};

// The menu exists from build until remove. hide and show leave that state alone, so shown,
// visibleNow and onScene give the same answer at any moment.
struct QuietMenu final : services::MainMenuPort {
    bool shown() const override { return on; }
    bool visibleNow() const override { return on; }
    bool onScene() const override { return on; }
    void remove() override { on = false; }
    void hide() override {}
    void show() override {}
    void build(const platform::Value&) override { on = true; }
    void refresh(const platform::Value&) override {}
    bool noticeHidden() const override { return true; }
    void pressBonus() override {}
    void showRewardUnavailable() override {}
    bool on = false;
};

// One object stands behind two ports, which is why it is passed twice when the flow is built.
struct QuietWindows final : services::ProfilePort, services::AccountPort {
    void loadProfilPage() override {}
    bool profileShown() const override { return false; }
    void refreshProfilePage() override {}
    void addLoginWin(const std::string&) override {}
    void addEmailWin() override {}
};

struct QuietOnline final : services::OnlinePort {
    void pushInit() override {}
    void initInfoReclama() override {}
    void reloadInventory() override {}
    void setAlias(const std::string&, double, const std::string&) override {}
    void StoreKitExample() override {}
    void showBanner() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto decoded = platform::form::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded.ok()) return 0;
    platform::ManualClock clock;
    platform::FakeHttpClient http;
    platform::Gateway gateway(http, std::string("services.test"));
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    // The stubs and the state below are declared before flow and so are destroyed after it;
    // references it holds to them stay valid for its whole life.
    QuietScene scene;
    QuietMenu menu;
    QuietWindows windows;
    QuietOnline online;
    app::SceneState state;
    app::StartActionState start;
    app::AppConfig config;
    config.defaultGameHost = "game.test";
    config.hostLetterTable = "qwzrtxmpvk";
    services::StartupFlow flow(state, start, config, {scene, menu, windows, windows, online},
                               {clock, gateway, store.open("tolvarinec2"), credentials});
    platform::Value record = platform::Value::object({{"dt", decoded.data->toValue()}, {"fromCache", false}});
    // Set once, before the first call; the second call starts from whatever step and state the
    // first one left behind.
    state.navigation.NEXT_STEP = "mobilinit";
    flow.completeHandler1Frame(record);  // full mode
    flow.completeHandler1Frame(record);  // refresh mode
    // Checked after both passes, so whatever keys the form held, the two together must leave the
    // table at its fixed size.
    if (state.lists.langs.size() != static_cast<std::size_t>(app::kLangCount)) std::abort();
    return 0;
}
