/*
 * Builds the argument records of remoting calls and sends them over the scene's connection. A
 * caller makes its record with record() or changeRecord() and passes it to call(), which prefixes
 * the service name and hands over to send(). The connection is looked up at the time of sending,
 * so a gateway can exist before there is one.
 */
#include "services/remoting/RemotingGateway.h"

#include "app/Scene.h"
#include "app/windows/WindowKit.h"
#include "platform/Log.h"
#include "platform/amf/RemotingClient.h"

namespace services {

using platform::Value;
using platform::ValueObject;

namespace {
constexpr const char* kLog = "remoting";
}

Value serviceCallRecord::toValue() const {
    return Value::object({{"variables", Value(variables)},
                          {"remoting", remoting},
                          {"callId", callId},
                          {"funct", funct},
                          {"functionHandler", functionHandler}});
}

ValueObject RemotingGateway::record(std::initializer_list<ValueObject::Entry> keys) const {
    ValueObject r;
    r.set("uid", kit_.state().identity.useru);
    for (const auto& [key, value] : keys) r.set(key, value);
    r.set("cod", kit_.config().serviceAccessCode);
    return r;
}

ValueObject RemotingGateway::changeRecord(std::initializer_list<ValueObject::Entry> keys) const {
    ValueObject r = record(keys);
    // Stamped when the record is built, not when it is sent: send() passes the record on
    // unchanged, so a repeated send keeps the same callId.
    r.set("callId", nowMs());
    r.set("version", kit_.config().versionNumber);
    return r;
}

double RemotingGateway::nowMs() const { return kit_.clock().epochMs(); }

bool RemotingGateway::call(const std::string& method, const ValueObject& variables, ResultHandler onResult) const {
    return send(kService + method, variables, std::move(onResult));
}

bool RemotingGateway::send(const std::string& funct, const ValueObject& variables, ResultHandler onResult) const {
    const auto& rs = kit_.scene().connections.rs;
    // On this path onResult is never called; the return value is the caller's only sign.
    if (!rs) {
        platform::log::warning(kLog, funct + " not sent: no remoting connection");
        return false;
    }
    rs->call(funct, variables, std::move(onResult), &RemotingGateway::remotingStatus);
    return true;
}

void RemotingGateway::remotingStatus(const Value& status) {
    platform::log::debug(kLog, "status ignored: " + status.text("code"));
}

Value listEntries(const Value& reply) {
    if (reply.isArray()) return reply;
    // Keys are dropped, so {"a": x, "b": y} becomes [x, y]; a null reply gives an empty array,
    // which callers can loop over without a check.
    Value list = Value::array();
    if (reply.isObject())
        for (const auto& [key, entry] : reply.objectRef()) list.push(entry);
    return list;
}

}  // namespace services
