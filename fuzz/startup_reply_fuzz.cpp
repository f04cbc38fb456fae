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

struct QuietScene final : services::StartupScene {
    void startActionSoon(int) override {}
    void stopStartAction() override {}
    void stopResize() override {}
    void addthread(const std::string&, const platform::Value&) override {}
    void showLoading() override {}
    void hideLoading() override {}
    bool loadingShown() const override { return true; }
    std::string statusText() const override { return status; }
    void setStatus(const std::string& html) override { status = html; }
    void showExitButton() override {}
    void addInformationWin(const services::InformationMessage&) override {}
    void closeInformationWin() override {}
    void cleanVars() override {}
    void cleanWindows() override {}
    void closeLobbyAndTable() override {}
    bool gameViewShown() const override { return false; }
    bool tableOrRoomsShown() const override { return false; }
    void showPrizeNotice(double, const std::string&) override {}
    void raiseTopLayers() override {}
    void raiseOverlayAndExit() override {}
    std::string status;
};

struct QuietMenu final : services::MainMenuPort {
    bool shown() const override { return on; }
    bool visibleNow() const override { return on; }
    void remove() override { on = false; }
    void hide() override {}
    void build(const services::StartupFields&, const platform::Value&) override { on = true; }
    void refresh(const services::StartupFields&, const platform::Value&) override {}
    bool noticeHidden() const override { return true; }
    void pressBonus() override {}
    bool on = false;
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
    QuietScene scene;
    QuietMenu menu;
    services::LaterWindows windows;
    services::OnlineHooks online;
    services::StartupFields fields;
    services::StartupConfig config;
    config.defaultGameHost = "game.test";
    config.hostLetterTable = "qwzrtxmpvk";
    services::StartupFlow flow(fields, {scene, menu, windows, online}, config, clock, gateway,
                               store.open("tolvarinec2"), credentials);
    platform::Value record = platform::Value::object({{"dt", decoded.data->toValue()}, {"fromCache", false}});
    fields.nav.NEXT_STEP = "mobilinit";
    flow.completeHandler1Frame(record);  // full mode
    flow.completeHandler1Frame(record);  // refresh mode
    if (fields.lists.langs.size() != static_cast<std::size_t>(services::kLangSlots)) std::abort();
    return 0;
}
