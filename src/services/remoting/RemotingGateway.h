// The scene's side of the remoting gateway (service "UsersService"): the argument records every
// call carries (`uid` = the player's id `useru` and `cod` = the access code of the settings,
// values keeping their types), the call record `serviceCallRecord` (also the stored form of a
// queued call), and the call itself over the scene's remoting connection `rs`. A call's
// faults and the connection's status events all go to `remotingStatus`, which ignores them:
// a list call's loading overlay stays up and a queued claim is simply sent again.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace app {
class WindowKit;
}

namespace services {

// One remoting call as a record. `callId` equals `variables.callId` where the call has one.
struct serviceCallRecord {
    platform::ValueObject variables;
    bool remoting = true;
    double callId = 0;
    std::string funct;            // "UsersService." + the method
    std::string functionHandler;  // the result handler, looked up by name when a queued record is sent

    platform::Value toValue() const;
};

class RemotingGateway {
public:
    using ResultHandler = std::function<void(const platform::Value& result)>;
    static constexpr const char* kService = "UsersService.";

    explicit RemotingGateway(app::WindowKit& kit) : kit_(kit) {}

    // `uid`, the call's own keys in their order, then `cod`.
    platform::ValueObject record(std::initializer_list<platform::ValueObject::Entry> keys) const;
    // The same for a call that changes data: `callId` (now, in milliseconds since the epoch)
    // and `version` follow.
    platform::ValueObject changeRecord(std::initializer_list<platform::ValueObject::Entry> keys) const;
    double nowMs() const;

    // Sends "UsersService.<method>" with the record; the result goes to `onResult`, a fault to
    // remotingStatus. False when the scene has no remoting connection.
    bool call(const std::string& method, const platform::ValueObject& variables, ResultHandler onResult) const;
    // A call record sent as it is (a queued one names its whole target).
    bool send(const std::string& funct, const platform::ValueObject& variables, ResultHandler onResult) const;

    // Faults and status events: logged for the developer, otherwise ignored.
    static void remotingStatus(const platform::Value& status);

private:
    app::WindowKit& kit_;
};

// The entries of a list reply, in the order the reply delivers them: the items of an array,
// or the values of a keyed collection (an associative array); anything else is no entry.
platform::Value listEntries(const platform::Value& reply);

}  // namespace services
