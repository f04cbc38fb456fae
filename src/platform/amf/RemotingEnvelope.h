// The AMF remoting envelope: the AMF0 packet of a remoting request or reply. A packet holds a
// version (3), headers (name, must-understand, value) and bodies (target, response, value).
// A request body's target is "Service.method", its response "/N", its value a strict array of
// the call's arguments; a reply body's target is "/N/onResult" or "/N/onStatus".
// Each header and body value has its own reference tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/AmfResult.h"

namespace platform {

// How a header or body value is written: plain AMF0, or the AMF3 switch marker and AMF3.
enum class AmfEncoding : std::uint8_t { Amf0, Amf3 };

struct RemotingHeader {
    std::string name;
    bool mustUnderstand = false;
    Value value;
    AmfEncoding encoding = AmfEncoding::Amf0;  // as read: Amf3 when the value began with the switch
};

struct RemotingBody {
    std::string target;
    std::string response;
    Value value;
    AmfEncoding encoding = AmfEncoding::Amf0;
};

struct RemotingMessage {
    std::uint16_t version = 3;
    std::vector<RemotingHeader> headers;
    std::vector<RemotingBody> bodies;
};

std::string encodeRemotingMessage(const RemotingMessage& message);
// The whole packet must decode, with nothing left over.
AmfResult<RemotingMessage> decodeRemotingMessage(std::string_view bytes, AmfLimits limits = {});

// A request with one body: `target`, response `response` ("/N"), and as value a strict array
// of `arguments`, each behind the AMF3 switch. An argument that is an anonymous object goes out
// as an AMF3 array of named entries (the form in which the gateway reads keyed argument
// records); every other argument as writeValue() writes it.
std::string encodeRemotingRequest(std::string_view target, std::string_view response, const ValueArray& arguments);

// Reply targets: "/N/onResult" and "/N/onStatus".
struct ReplyTarget {
    std::uint32_t callNumber = 0;
    bool isResult = false;  // onResult; else onStatus
};
std::optional<ReplyTarget> parseReplyTarget(std::string_view target);

}  // namespace platform
