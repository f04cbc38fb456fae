// Shared-object messages in AMF0 (message type 19): the object's name, its version, the
// persistence flags and a list of events (use, release, change requests and changes,
// success, send message, status, clear, remove, use success).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfResult.h"

namespace platform {

struct SharedObjectEvent {
    enum Type : std::uint8_t {
        Use = 1,
        Release = 2,
        RequestChange = 3,
        Change = 4,
        Success = 5,
        SendMessage = 6,
        Status = 7,
        Clear = 8,
        Remove = 9,
        RequestRemove = 10,
        UseSuccess = 11,
    };
    Type type = Use;
    std::string name;  // the slot (change, success, remove) or the method (send message)
    Value value;       // the slot's value (change, request change)
    ValueArray args;   // send message arguments; status: code and level
};

struct SharedObjectMessage {
    std::string name;
    std::uint32_t version = 0;
    bool persistent = false;
    std::vector<SharedObjectEvent> events;
};

std::string encodeSharedObjectMessage(const SharedObjectMessage& message);
// A change event may carry several slots; each becomes its own Change event here.
// Unknown event types are skipped (their length is known).
AmfResult<SharedObjectMessage> decodeSharedObjectMessage(std::string_view payload);

}  // namespace platform
