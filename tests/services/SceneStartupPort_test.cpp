// The start-up flow on the scene itself (its real port): what a reply does to the scene's
// connections and to an open information window.
#include "services/startup/SceneStartupPort.h"

#include <gtest/gtest.h>

#include "app/InformationMessage.h"
#include "app/support/AppFixture.h"
#include "services/support/StartupFakes.h"

namespace services::testing {
namespace {

using app::RtmpConnection;

// Runs the start-up flow against the real port of a started scene, while the menu, the windows,
// the online part and the HTTP client are fakes. What happens to the connections and to the
// information window is therefore the scene's own doing.
struct OnTheScene : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        port = std::make_unique<SceneStartupPort>(scene());
        menu = std::make_unique<FakeMenu>(&scene());
        flow = std::make_shared<StartupFlow>(scene(), root->startState, root->config(),
                                             StartupPorts{*port, *menu, windows, windows, online},
                                             StartupPlatform{clock, gateway, scene().shO, credentials});
        // The flow needs the port to be built, so the port can only be given its flow afterwards.
        port->setFlow(flow);
        // All three connections start as Up, so a Closed state seen later was brought about during
        // the test.
        for (auto* c : {&scene().connections.nc, &scene().connections.mnc, &scene().connections.tournc}) {
            auto up = std::make_shared<apptest::FakeConnection>("c", clock, runtime.timers());
            up->up();
            *c = up;
        }
    }
    void TearDown() override {
        // The flow and the fake connections were built on the scene, the clock and the runtime's
        // timers, so the fixture lets go of them while those still exist.
        flow.reset();
        scene().connections = {};
    }
    // A request goes out on the next frame; its reply is handled on the frame after.
    void requestAndAnswer(const platform::FormPairs& reply) {
        frames(1);
        ASSERT_TRUE(http.respondBody(200, encodeReply(reply)));
        frames(1);
    }
    RtmpConnection::State state(const std::shared_ptr<RtmpConnection>& c) const { return c->state(); }

    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    std::unique_ptr<SceneStartupPort> port;
    std::unique_ptr<FakeMenu> menu;
    FakeWindows windows;
    FakeOnline online;
    std::shared_ptr<StartupFlow> flow;
};

TEST_F(OnTheScene, AReplyInFullModeClosesTheLobbyAndTableConnectionsARefreshLeavesThem) {
    auto& c = scene().connections;
    flow->mobilInit();
    requestAndAnswer(goodReply());
    ASSERT_EQ(menu->builds, 1);
    EXPECT_EQ(state(c.nc), RtmpConnection::State::Closed);
    EXPECT_EQ(state(c.mnc), RtmpConnection::State::Closed);
    EXPECT_EQ(state(c.tournc), RtmpConnection::State::Up) << "the tournament connection is not the reply's";

    // The scene holds base pointers, and up() is reached through the fake. The static cast is
    // valid because SetUp put only fakes into these slots.
    std::static_pointer_cast<apptest::FakeConnection>(c.nc)->up();
    std::static_pointer_cast<apptest::FakeConnection>(c.mnc)->up();
    flow->mobilInitFrame2();  // a refresh: the start sequence is over
    requestAndAnswer(goodReply());
    EXPECT_EQ(menu->refreshes, 1);
    EXPECT_EQ(state(c.nc), RtmpConnection::State::Up);
    EXPECT_EQ(state(c.mnc), RtmpConnection::State::Up);
}

TEST_F(OnTheScene, AReplyWithoutAPromptClosesTheInformationWindowOneWithANoticeShowsIt) {
    flow->mobilInit();
    frames(1);
    // The steps of requestAndAnswer are done by hand in this part, so that the older notice goes
    // up between the request and its reply.
    app::informationMessage old;
    old.text = "an older notice";
    port->addInformationWin(old);
    ASSERT_TRUE(scene().windows.informationWin.shown());
    ASSERT_TRUE(http.respondBody(200, encodeReply(goodReply())));
    frames(1);
    EXPECT_FALSE(scene().windows.informationWin.shown());

    flow->mobilInitFrame2();
    auto reply = goodReply();
    // Each pass adds one field to the result of the pass before, so the reply ends up with all
    // seven fields of the notice on top of the good reply.
    for (auto [k, v] : {std::pair<const char*, const char*>{"showInformation", "Tonight: double points"},
                        {"showInformationId", "7"}, {"showInformationLink1", "0"}, {"showInformationLink2", "0"},
                        {"showInformationClosePossible", "1"}, {"showInformationText1", "0"},
                        {"showInformationText2", "OK"}})
        reply = with(reply, k, v);
    requestAndAnswer(reply);
    ASSERT_TRUE(scene().windows.informationWin.shown());
    EXPECT_EQ(scene().windows.informationWin->txt->text(), "Tonight: double points");
}

}  // namespace
}  // namespace services::testing
