/*
 * Converts commands to and from a run of AMF0 values: name, transaction id, command object,
 * arguments. Nothing in the payload counts the arguments, so decoding reads until the bytes run
 * out and passes on the first error.
 */
#include "platform/rtmp/RtmpCommand.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"

namespace platform {

std::string encodeRtmpCommand(const RtmpCommand& command, RtmpObjectForm argumentForm) {
    Amf0Writer w;
    w.writeString(command.name);
    w.writeNumber(command.transactionId);
    w.writeValue(command.commandObject);
    for (const Value& arg : command.args) {
        // Only arguments without a class name change form, as an ECMA array has no place for one.
        // The command object is not affected.
        if (argumentForm == RtmpObjectForm::EcmaArray && arg.isObject() && arg.objectRef().className.empty())
            w.writeEcmaArray(arg.objectRef());
        else
            w.writeValue(arg);
    }
    return w.take();
}

AmfResult<RtmpCommand> decodeRtmpCommand(std::string_view payload) {
    Amf0Reader r(payload, AmfLimits{32, 16u << 20});
    RtmpCommand c;
    auto name = r.readValue();
    if (!name) return name.error();
    if (!name.value().isString()) return AmfError{"command name is not a string", 0};
    c.name = name.value().stringRef();
    if (r.atEnd()) return c;  // a bare name: some servers send notifications this way
    // Taken before the read, so that a type error points at the start of the id and not past it.
    const std::size_t at = r.position();
    auto id = r.readValue();
    if (!id) return id.error();
    if (!id.value().isNumber()) return AmfError{"transaction id is not a number", at};
    c.transactionId = id.value().numberOr(0);
    // A payload that ends here leaves the command object at its null default and args empty.
    if (r.atEnd()) return c;
    auto object = r.readValue();
    if (!object) return object.error();
    c.commandObject = std::move(object).value();
    while (!r.atEnd()) {
        auto arg = r.readValue();
        if (!arg) return arg.error();
        c.args.push_back(std::move(arg).value());
    }
    return c;
}

}  // namespace platform
