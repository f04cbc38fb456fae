// Command messages in AMF0 (message type 20): a name, a transaction id, a command object
// and the arguments. Used for connect, calls both ways, _result, _error and onStatus.
#pragma once

#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/amf/AmfResult.h"

namespace platform {

struct RtmpCommand {
    std::string name;
    double transactionId = 0;
    Value commandObject = Value::null();
    ValueArray args;
};

// How top-level object arguments are written: connect records go out as ECMA arrays
// (associative arrays, key order kept); everything else as plain objects.
enum class RtmpObjectForm { Object, EcmaArray };

std::string encodeRtmpCommand(const RtmpCommand& command, RtmpObjectForm argumentForm = RtmpObjectForm::Object);
// The name must be a string and the transaction id a number; every value up to the end of
// the payload is read as an argument.
AmfResult<RtmpCommand> decodeRtmpCommand(std::string_view payload);

}  // namespace platform
