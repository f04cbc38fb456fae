/*
 * Sends each call as one HTTP POST and keeps it in a map under its number until an answer, a
 * failure or the end of the client removes it. call() enters the responder in the map before it
 * sends, and completed() finds it there by number when the response comes. completed() first moves
 * every handler and value that is due into a local list and erases the calls, and runs the
 * handlers only after that. The client owns the shared state, while HTTP callbacks hold it weakly,
 * so a response that arrives after the client is gone does nothing.
 */
#include "platform/amf/RemotingClient.h"

#include <vector>

#include "platform/Log.h"
#include "platform/amf/RemotingEnvelope.h"

namespace platform {

namespace {
constexpr const char* kComponent = "remoting";
}

// Lives behind a shared pointer because a handler may destroy the client while completed() is
// still running: the lock taken in the HTTP callback keeps this object in place until completed()
// returns.
struct RemotingClient::State {
    struct Call {
        std::string target;
        // 0 means there is nothing to cancel: send() has not returned yet, or the response is
        // already here.
        HttpClient::Id request = 0;
        ResultHandler onResult;
        StatusHandler onStatus;
    };

    HttpClient& http;
    std::string url;
    std::string service;
    std::uint32_t nextNumber = 1;
    std::map<std::uint32_t, Call> calls;
    bool alive = true;  // false once the client is gone

    State(HttpClient& h, std::string u, std::string s) : http(h), url(std::move(u)), service(std::move(s)) {}

    void completed(std::uint32_t number, const HttpResponse& response);
};

Value RemotingClient::statusRecord(std::string_view code, std::string_view description) {
    return Value::object({{"level", "error"}, {"code", std::string(code)}, {"description", std::string(description)}});
}

RemotingClient::RemotingClient(HttpClient& http, std::string gatewayUrl, std::string service)
    : state_(std::make_shared<State>(http, std::move(gatewayUrl), std::move(service))) {}

RemotingClient::~RemotingClient() {
    // Set before anything else, because this destructor may run inside a handler called from
    // completed(), whose loop reads the flag before it goes on to the next handler.
    state_->alive = false;
    for (auto& [number, call] : state_->calls) state_->http.cancel(call.request);
}

std::size_t RemotingClient::pending() const { return state_->calls.size(); }
const std::string& RemotingClient::gatewayUrl() const { return state_->url; }

std::uint32_t RemotingClient::call(std::string_view method, const ValueObject& argumentRecord, ResultHandler onResult,
                                   StatusHandler onStatus) {
    std::uint32_t number = state_->nextNumber++;
    // With service "UsersService" and method "load" the target is "UsersService.load"; an empty
    // service gives just "load", without a leading dot.
    std::string target = state_->service.empty() ? std::string(method) : state_->service + "." + std::string(method);

    HttpRequest request;
    request.method = "POST";
    request.url = state_->url;
    request.contentType = "application/x-amf";
    request.body = encodeRemotingRequest(target, "/" + std::to_string(number), ValueArray{Value(argumentRecord)});

    // The argument record holds the access code: only the target is ever logged.
    log::debug(kComponent, "call /" + std::to_string(number) + " " + target);
    // The entry must exist before send(), since completed() ignores a number it does not find.
    State::Call& c = state_->calls[number];
    c.target = target;
    c.onResult = std::move(onResult);
    c.onStatus = std::move(onStatus);
    // A strong pointer here would let a waiting request keep the state alive after the client.
    std::weak_ptr<State> self = state_;
    HttpClient::Id id = state_->http.send(std::move(request), [self, number](const HttpResponse& response) {
        if (auto state = self.lock()) state->completed(number, response);
    });
    // The HTTP client may have answered at once (a failure it found before sending).
    auto it = state_->calls.find(number);
    // If so, completed() has erased the entry; writing through calls[number] would bring back an
    // empty one that stays pending.
    if (it != state_->calls.end()) it->second.request = id;
    return number;
}

void RemotingClient::State::completed(std::uint32_t number, const HttpResponse& response) {
    auto it = calls.find(number);
    // The call may have been answered by a body in the reply to another call.
    if (it == calls.end()) return;
    // This request is over, so the body loop below must not cancel it when it reaches this call's
    // own body.
    it->second.request = 0;

    struct Delivery {
        std::function<void(const Value&)> handler;
        Value value;
    };
    std::vector<Delivery> deliveries;
    // Ends this response's own call with a status record, and does nothing if the call has left
    // the map. That is why it can be called without a check after the body loop: it reports only
    // when none of the bodies answered this number.
    auto failOwn = [&](const char* code, const std::string& description) {
        auto own = calls.find(number);
        if (own == calls.end()) return;
        log::warning(kComponent, own->second.target + " (/" + std::to_string(number) + "): " + description);
        deliveries.push_back({std::move(own->second.onStatus), statusRecord(code, description)});
        calls.erase(own);
    };

    if (!response.transportOk()) {
        failOwn(RemotingClient::kCallFailed, "transport error: " + response.error);
    } else if (response.status < 200 || response.status >= 300) {
        failOwn(RemotingClient::kCallFailed, "HTTP status " + std::to_string(response.status) + " from the gateway");
    } else {
        auto decoded = decodeRemotingMessage(response.body);
        if (!decoded) {
            failOwn(RemotingClient::kBadReply, "undecodable reply: " + decoded.error().describe());
        } else {
            // One packet may answer several calls. If the reply to call 7 holds "/7/onResult" and
            // "/8/onResult", both are delivered, and the request of call 8 is cancelled if it is
            // still open.
            for (auto& body : decoded.value().bodies) {
                auto target = parseReplyTarget(body.target);
                if (!target) {
                    log::debug(kComponent, "reply body with target \"" + body.target + "\" ignored");
                    continue;
                }
                auto call = calls.find(target->callNumber);
                if (call == calls.end()) continue;  // answered already, or not ours
                if (call->second.request != 0) http.cancel(call->second.request);  // its own reply is moot
                if (target->isResult) {
                    deliveries.push_back({std::move(call->second.onResult), std::move(body.value)});
                } else {
                    // Status handlers expect an object. A fault sent as a bare value, such as a
                    // string, is wrapped in a record with code "Server.Fault" and the value's text
                    // as description.
                    Value status = body.value.isObject()
                                       ? std::move(body.value)
                                       : statusRecord("Server.Fault", body.value.toText());
                    log::warning(kComponent, call->second.target + " (/" + std::to_string(target->callNumber) +
                                                 ") fault: " +
                                                 (status.has("description") ? status.text("description") : status.text("code")));
                    deliveries.push_back({std::move(call->second.onStatus), std::move(status)});
                }
                // Erasing at once makes the first body for a number win: a second one in the same
                // packet no longer finds the call.
                calls.erase(call);
            }
            failOwn(RemotingClient::kNoReply, "reply holds no body for /" + std::to_string(number));
        }
    }

    // Handlers run last, with this state settled: they may make new calls or drop the client.
    for (auto& d : deliveries) {
        // Checked before each handler, not once, because the previous handler may have destroyed
        // the client and its remaining handlers must then stay silent.
        if (!alive) return;
        if (d.handler) d.handler(d.value);
    }
}

}  // namespace platform
