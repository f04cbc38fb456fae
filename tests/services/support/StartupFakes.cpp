/*
 * Lets a test drive the start-up flow by hand: the flow queues deferred calls in the scene, and
 * the test runs them one frame at a time between the HTTP answers it chooses. The reply builders
 * make the form fields that answer() encodes as a response body, and requestFields() decodes what
 * the flow sent. newRun() replaces the scene, menu, session state and flow but keeps the stores,
 * so data saved in one run is there in the next. The flow is built on these objects, so it is
 * dropped before they are replaced and handed to the new scene last.
 */
#include "services/support/StartupFakes.h"

#include <algorithm>

namespace services::testing {

using platform::Value;

void FakeScene::addthread(const std::string& method, const Value& args) {
    // A method queued twice before a frame runs once, with the newer arguments and at the end of
    // the queue.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const auto& p) { return p.first == method; }),
                  pending.end());
    pending.emplace_back(method, args);
}

void FakeScene::frame() {
    // The queue is emptied before the calls run, so a call that queues another leaves it for the
    // next frame and cannot disturb this loop.
    auto calls = std::move(pending);
    pending.clear();
    for (auto& [method, args] : calls) {
        if (method == kHideStep)
            loading = false;
        else
            flow->invoke(method, args);
    }
}

platform::FormPairs goodReply(int texts) {
    // langLength has to agree with the number of langInfo pairs: goodReply(2) gives langLength 2,
    // langInfo0 = t0 and langInfo1 = t1.
    platform::FormPairs p{{"errortxt", "ok"}, {"langLength", std::to_string(texts)}};
    for (int i = 0; i < texts; ++i) p.emplace_back("langInfo" + std::to_string(i), "t" + std::to_string(i));
    p.insert(p.end(), {{"username", "play1a2b3c4d"},
                       {"credits", "25000"},
                       {"creditsazi", "100"},
                       {"nj", "12"},
                       {"bw", "900"},
                       {"bb", "0"},
                       {"userid", "77"},
                       {"premium", "0"},
                       {"bonus", "0"},
                       {"ndd2", "0"},
                       {"parolaGresita", "0"}});
    return p;
}

platform::FormPairs with(platform::FormPairs pairs, const std::string& name, const std::string& value) {
    // Only the first pair of that name changes, in its place; a name not found is added at the
    // end.
    for (auto& [k, v] : pairs)
        if (k == name) {
            v = value;
            return pairs;
        }
    pairs.emplace_back(name, value);
    return pairs;
}

platform::FormPairs without(platform::FormPairs pairs, const std::string& name) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; }), pairs.end());
    return pairs;
}

std::string encodeReply(const platform::FormPairs& pairs) { return platform::form::encode(pairs); }

StartupTest::StartupTest() {
    config.defaultGameHost = "game.default.test";
    config.hostLetterTable = "qwzrtxmpvk";
    newRun();
}

void StartupTest::newRun() {
    store.restart();
    shO = store.open("tolvarinec2");
    // The old flow was given references to the old state and start, so it goes first.
    flow.reset();
    state = std::make_unique<app::SceneState>();
    start = std::make_unique<app::StartActionState>();
    // The scene start: a stored good reply is kept and makes GOTDATA.
    const Value& kept = shO->data["lastReplyFromHandler2"];
    if (kept.isObject()) {
        state->lists.lastReplyFromHandler1 = kept;
        state->flags.GOTDATA = kept["dt"].text("errortxt") == "ok";
    }
    scene = FakeScene{};
    menu = FakeMenu{state.get()};
    flow = std::make_unique<StartupFlow>(*state, *start, config, StartupPorts{scene, menu, windows, windows, online},
                                         StartupPlatform{clock, gateway, shO, credentials, false, random});
    // Assigning a new FakeScene cleared this pointer, and frame() calls through it.
    scene.flow = flow.get();
}

std::map<std::string, std::string> StartupTest::requestFields(std::size_t index) const {
    std::map<std::string, std::string> out;
    // An index past the last request gives an empty map, as does a body that cannot be decoded.
    if (index >= http.sent().size()) return out;
    auto decoded = platform::form::decode(http.sent()[index].body);
    if (decoded.ok()) out = decoded.data->values;
    return out;
}

std::map<std::string, std::string> StartupTest::lastRequest() const {
    return http.sent().empty() ? std::map<std::string, std::string>{} : requestFields(http.sent().size() - 1);
}

void StartupTest::answer(const platform::FormPairs& reply) {
    // Fails when no request is open to answer; the frame is then not run.
    ASSERT_TRUE(http.respondBody(200, encodeReply(reply)));
    scene.frame();
}

void StartupTest::launchAndAnswer(const platform::FormPairs& reply) {
    fire();          // sign-in only
    fire();          // mobilInit: the request is queued for the next frame
    scene.frame();   // mobilInitFrame2 sends it
    answer(reply);
}

}  // namespace services::testing
