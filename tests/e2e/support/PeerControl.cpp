/*
 * Sends commands and queries to the test peer over its HTTP control port on the loopback address,
 * one blocking request per call. The public methods build a path and a JSON body, get() and
 * postJson() send them, and finish() turns each reply into a Value or a failure. The reason for a
 * failure is kept in lastError_, which the next successful call clears, so it has to be read
 * before another call is made.
 */
#include "e2e/support/PeerControl.h"

#include <cctype>

#include "e2e/support/BlockingHttp.h"
#include "e2e/support/Json.h"

namespace e2e {
namespace {

// Percent-encodes a query value byte by byte, leaving "/" readable: a space (0x20) has the halves
// 2 and 0 and becomes "%20". The unsigned type matters, since isalnum() isn't defined for negative
// values and the table index must not be negative.
std::string escapeQuery(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Keeps a failed call (-1) apart from a count of 0 given by the peer.
int countOr(const std::optional<platform::Value>& reply, const char* key) {
    return reply ? static_cast<int>((*reply)[key].toNumber()) : -1;
}

}  // namespace

// Checks the transfer, then the JSON, then the status. The body is parsed before the status is
// judged because a refusal carries its reason under "error". A refusal whose body isn't JSON is
// therefore reported as bad JSON, without its status.
std::optional<platform::Value> PeerControl::finish(long status, const std::string& body, const std::string& error) {
    if (!error.empty()) {
        lastError_ = error;
        return std::nullopt;
    }
    std::string parseError;
    std::optional<platform::Value> v = parseJson(body, &parseError);
    if (!v) {
        lastError_ = "bad JSON from the peer: " + parseError;
        return std::nullopt;
    }
    if (status != 200) {
        lastError_ = "peer answered " + std::to_string(status) + ": " + (*v)["error"].toText();
        return std::nullopt;
    }
    lastError_.clear();
    return v;
}

// The query is sent as given, so callers must escape their values first, as log() does.
std::optional<platform::Value> PeerControl::get(const std::string& pathAndQuery) {
    BlockingReply r = httpGet("http://127.0.0.1:" + std::to_string(port_) + pathAndQuery);
    return finish(r.status, r.body, r.error);
}

// Sends the text unchanged, so a scenario written by hand reaches the peer exactly as the test
// spelled it.
std::optional<platform::Value> PeerControl::postJson(const std::string& path, const std::string& json) {
    BlockingReply r = httpPost("http://127.0.0.1:" + std::to_string(port_) + path, json, {}, "application/json");
    return finish(r.status, r.body, r.error);
}

std::optional<platform::Value> PeerControl::post(const std::string& path, const platform::Value& body) {
    return postJson(path, toJson(body));
}

bool PeerControl::loadScenario(const std::string& scenarioJson) {
    return postJson("/scenario", scenarioJson).has_value();
}

// Uses the same address as loadScenario() but sends only the path, not the content of the file.
bool PeerControl::loadScenarioFile(const std::string& path) {
    return post("/scenario", platform::Value::object({{"file", path}})).has_value();
}

bool PeerControl::clearScenario() {
    return postJson("/scenario/clear", "{}").has_value();
}

int PeerControl::callClient(const std::string& appPath, const std::string& name, const platform::Value& args) {
    return countOr(post("/call", platform::Value::object({{"app", appPath}, {"name", name}, {"args", args}})), "sent");
}

// Differs from callClient() only in the target: "conn" names one connection by its id, where "app"
// names an application path.
int PeerControl::callConnection(long long connectionId, const std::string& name, const platform::Value& args) {
    return countOr(post("/call", platform::Value::object({{"conn", connectionId}, {"name", name}, {"args", args}})),
                   "sent");
}

bool PeerControl::setSlot(const std::string& appPath, const std::string& so, const std::string& key,
                          const platform::Value& value) {
    return post("/so/set", platform::Value::object({{"app", appPath}, {"so", so}, {"key", key}, {"value", value}}))
        .has_value();
}

bool PeerControl::deleteSlot(const std::string& appPath, const std::string& so, const std::string& key) {
    return post("/so/delete", platform::Value::object({{"app", appPath}, {"so", so}, {"key", key}})).has_value();
}

int PeerControl::closeApp(const std::string& appPath) {
    return countOr(post("/close", platform::Value::object({{"app", appPath}})), "closed");
}

// An empty kind or path leaves that filter out of the query. With since 5, kind "a" and path "/b
// c" the query is "/log?since=5&kind=a&path=/b%20c".
platform::ValueArray PeerControl::log(const std::string& kind, const std::string& path, long long since) {
    std::string query = "/log?since=" + std::to_string(since);
    if (!kind.empty()) query += "&kind=" + escapeQuery(kind);
    if (!path.empty()) query += "&path=" + escapeQuery(path);
    std::optional<platform::Value> v = get(query);
    // A failed request gives an empty list, just as a log without entries does; only lastError_
    // tells them apart.
    return v ? (*v)["entries"].arrayRef() : platform::ValueArray{};
}

bool PeerControl::resetLog() {
    return postJson("/log/reset", "{}").has_value();
}

platform::ValueArray PeerControl::connections() {
    std::optional<platform::Value> v = get("/connections");
    // Here the reply is itself the array, while log() finds its list under "entries".
    return v ? v->arrayRef() : platform::ValueArray{};
}

}  // namespace e2e
