// The door of the table connection: every call the table server makes on `ncObj` (and every
// message of the table's shared objects, whose client is `ncObj` too) passes here before a
// handler sees it. One function takes the callback name and its argument list and returns the
// typed record or the reason it was refused; the shape and range rules are data beside the
// decoders. Callbacks that must exist and do nothing come back as IgnoredCallback; a name
// that `ncObj` does not define is refused as UnknownCallback and logged once.
#pragma once

#include <span>
#include <string_view>

#include "platform/Value.h"
#include "table/protocol/ProtocolError.h"
#include "table/protocol/TableRecords.h"

namespace table::protocol {

// `args` is the argument list as the RTMP client delivers it (an array; undefined counts as no
// arguments, any other single value as a list of one). Arguments beyond those a callback
// takes are not read.
Checked<TableCallback> decodeTableCallback(std::string_view name, const platform::Value& args);

// The callbacks with an effect, in the order of a hand, then the others.
std::span<const std::string_view> tableCallbackNames();
// The callbacks that are accepted and do nothing visible.
std::span<const std::string_view> ignoredTableCallbacks();

}  // namespace table::protocol
