/*
 * Puts a real remoting client on top of a fake HTTP client, so calls are encoded and decoded as in
 * the app. Requests are read back from their posted bytes, and a reply is encoded the same way and
 * handed to the open request.
 */
#include "services/support/FakeRemoting.h"

#include "app/Scene.h"
#include "platform/amf/RemotingClient.h"
#include "platform/amf/RemotingEnvelope.h"

namespace services::testing {

using platform::Value;

namespace {

FakeRemoting::Call decode(const platform::HttpRequest& request) {
    auto message = platform::decodeRemotingMessage(request.body);
    // An unreadable or empty message gives an empty call, which then fails the test's comparison
    // instead of crashing it.
    if (!message.ok() || message.value().bodies.empty()) return {};
    const auto& body = message.value().bodies[0];
    return {body.target, body.value[0], body.response};
}

}  // namespace

FakeRemoting::FakeRemoting(app::Scene& scene) : scene_(scene) {
    scene.connections.rs = std::make_shared<platform::RemotingClient>(http, "https://services.test/amfphp/gateway.php", "");
}

FakeRemoting::~FakeRemoting() { scene_.connections.rs.reset(); }

std::vector<FakeRemoting::Call> FakeRemoting::sent() const {
    std::vector<Call> calls;
    for (const auto& request : http.sent()) calls.push_back(decode(request));
    return calls;
}

std::vector<FakeRemoting::Call> FakeRemoting::open() const {
    std::vector<Call> calls;
    for (const auto& pending : http.open()) calls.push_back(decode(pending.request));
    return calls;
}

bool FakeRemoting::answer(const Value& result, std::size_t index) { return reply("/onResult", result, index); }

bool FakeRemoting::fault(std::size_t index) {
    return reply("/onStatus", Value::object({{"level", "error"}, {"code", "Server.BadRequest"}, {"description", "no"}}),
                 index);
}

bool FakeRemoting::reply(const std::string& suffix, const Value& value, std::size_t index) {
    // With no open call at this index the answer is refused, and the tests assert on that.
    if (index >= http.open().size()) return false;
    const auto& pending = http.open()[index];
    platform::RemotingMessage message;
    // The reply is addressed to the call's own response name, so "/1" becomes "/1/onResult" or
    // "/1/onStatus".
    message.bodies.push_back({decode(pending.request).response + suffix, "null", value, platform::AmfEncoding::Amf3});
    platform::HttpResponse response;
    // A fault also travels with status 200; the suffix alone marks it as one.
    response.status = 200;
    response.body = platform::encodeRemotingMessage(message);
    return http.respond(response, pending.id);
}

}  // namespace services::testing
